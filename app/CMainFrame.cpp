/*
 * Builds the main window and runs its commands. Widgets are made in Create, in an order later
 * steps rely on; UpdateCommandUi, polled every 100 ms, feeds the index runner and enables the Stop
 * button. Open, Save, listing and preview go through RunCommand, which prepares on the UI thread
 * and runs the work on m_members.m_worker. The IMainFrame calls a job makes from the worker reach
 * the UI thread either blocking, through OnUiThread, or queued, through PostToUiThread. The window
 * itself never closes: CloseSequence saves state, cleans up and ends the process with _exit.
 */
#include "app/CMainFrame.h"

#include "app/CAttachmentCommands.h"
#include "app/CFrameLayout.h"
#include "app/CKeyboardNavigation.h"
#include "app/CIndexRunner.h"
#include "app/CMyCaptionBar.h"
#include "app/CRibbonBar.h"
#include "app/CRibbonStatusBarCls.h"
#include "app/CTeldoraNimbrelProjApp.h"
#include "app/FrameCommands.h"
#include "app/HowItWorksPage.h"
#include "app/VisualStyle.h"
#include "display/EmailListLoader.h"
#include "display/MailPreviewBuilder.h"
#include "index/IndexReader.h"
#include "index/SearchJob.h"
#include "export/SaveOutputJob.h"
#include "persist/SnapshotCommands.h"
#include "platform/AppTitle.h"
#include "platform/DesktopFolder.h"
#include "platform/OpenAddress.h"
#include "platform/TempFolder.h"
#include "platform/UserPrompts.h"
#include "jobs/ProcessGuard.h"
#include "jobs/UiThreadCall.h"
#include "scan/ScanJob.h"
#include "scan/ScannedFiles.h"
#include "ui/controls/CAttachmentMenu.h"
#include "ui/controls/CCheckTreeCtrl.h"
#include "ui/controls/CTeldoraListCtrl.h"
#include "ui/controls/CTeldoraStaticViewer.h"
#include "ui/controls/CTeldoraToolsTopListCtrl.h"
#include "ui/dialogs/CSaveOutputDlg.h"
#include "ui/dialogs/CSelectFilesDlg.h"
#include "ui/dialogs/CTeldoraAboutDlg.h"
#include "ui/export/CWebPdfPrinter.h"
#include "ui/panes/CFileView.h"
#include "ui/panes/COutputWnd.h"
#include "ui/panes/CSplashWnd.h"
#include "ui/panes/CTeldoraNimbrelProjView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressBar>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <unistd.h>

namespace {

// How often UpdateCommandUi runs.
constexpr int kCommandUiPollMs = 100;

int ClampToInt(int64_t value)
{
    // QProgressBar takes int, so e.g. 5,000,000,000 becomes INT_MAX.
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Like the platform's bar, a position outside the range goes to the nearer bound.
void SetBarPosition(QProgressBar* bar, int64_t pos)
{
    bar->setValue(std::clamp(ClampToInt(pos), bar->minimum(), bar->maximum()));
}

// The one filter entry ".TeldoraORLANDA Files (*.ORLANDASNAP)" with its dotless pattern "*ORLANDASNAP".
QString SnapshotFilter()
{
    return QStringLiteral(".TeldoraORLANDA Files (*ORLANDASNAP)");
}

} // namespace

CMainFrame::CMainFrame(CTeldoraNimbrelProjApp& app, IUserPrompts& prompts)
    : m_app(app)
    , m_pPrompts(&prompts)
    , m_exitProcess([](int status) { _exit(status); })
    , m_pPdfPrinter(new CWebPdfPrinter(this))
{
    setWindowTitle(platform::kAppTitle());
    // Read here so that Create can apply it.
    m_app.m_nVisualStyle = platform::ReadApplicationLook();
}

CMainFrame::~CMainFrame()
{
    // The index worker reads the scanned files, which go before the runner (a child) would.
    if (m_pIndexRunner)
        m_pIndexRunner->Stop(true);
    // Restores the cursor only if a wait cursor is still set.
    SetWaitCursor(false);
}

template <typename F>
auto CMainFrame::OnUiThread(F&& call)
{
    // Returns the call's result, so from a worker it waits for the UI thread; this keeps the [&]
    // captures used by callers valid.
    return jobs::CallOnThreadOf(this, std::forward<F>(call));
}

// A change that returns nothing is queued behind the ones before it without waiting for the UI thread, so a
// listing does not stop for a round trip per batch of rows. Every kPostsPerWait-th one waits for the queue
// to drain, which keeps a worker faster than the window from queueing without bound.
template <typename F>
void CMainFrame::PostToUiThread(F&& call)
{
    constexpr unsigned kPostsPerWait = 16;
    // On the UI thread the call runs at once, keeping order with calls already made there.
    if (QThread::currentThread() == thread()) {
        call();
        return;
    }
    jobs::PostToThreadOf(this, std::forward<F>(call));
    // fetch_add returns the old count, so old counts 15, 31, … make the 16th, 32nd, … posts wait
    // on an empty round trip.
    if (m_nPosted.fetch_add(1, std::memory_order_relaxed) % kPostsPerWait == kPostsPerWait - 1)
        OnUiThread([] {});
}

bool CMainFrame::Create()
{
    auto* splash = new CSplashWnd(this);
    // The version text is drawn only when the splash picture has loaded.
    if (splash->SetBitmap(QStringLiteral(":/frame/splash_343.png")))
        splash->SetText(QStringLiteral("v17.0"));
    splash->Show();
    // The style is applied before the ribbon exists; OnApplicationLook checks m_pRibbon for null.
    OnApplicationLook(m_app.m_nVisualStyle);
    BuildRibbonAndCaptionBar();
    BuildStatusBar();
    // BuildPanes makes m_pLayout, which Restore below needs.
    if (!BuildPanes())
        return false;
    SetCaptionText(QStringLiteral("Select Mbox file to continue the conversion process."));
    ShowProgressBar(false);
    // Without a window manager a maximize request does nothing; start with the screen's size anyway.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    // Restore follows showMaximized because the first-run sizes depend on the frame's shown size.
    m_pLayout->Restore();
    m_app.m_logFile.Open(platform::GetDesktopFolder(), QDateTime::currentDateTime());
    // The log path is kept for the message at close.
    m_app.m_strLogPath = m_app.m_logFile.Path();

    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, &CMainFrame::UpdateCommandUi);
    poll->start(kCommandUiPollMs);
    // Run once now so the Stop button is right before the first tick.
    UpdateCommandUi();
    return true;
}

// The ribbon and, under it across the whole width, the caption bar.
void CMainFrame::BuildRibbonAndCaptionBar()
{
    // A container is needed because setMenuWidget takes one widget for both bars.
    auto* top = new QWidget(this);
    m_pRibbon = new CRibbonBar(top);
    connect(m_pRibbon, &CRibbonBar::commandTriggered, this, &CMainFrame::OnCommand);
    m_pRibbon->SetCurrentStyle(m_app.m_nVisualStyle);
    m_pCaptionBar = new CMyCaptionBar(top);
    auto* layout = new QVBoxLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pRibbon);
    layout->addWidget(m_pCaptionBar);
    setMenuWidget(top);
}

void CMainFrame::BuildStatusBar()
{
    m_pStatusBar = new CRibbonStatusBarCls(this);
    connect(m_pStatusBar, &CRibbonStatusBarCls::linkActivated, this,
        [this](const QString& address) { platform::OpenAddress(*m_pPrompts, address); });
    setStatusBar(m_pStatusBar);
}

bool CMainFrame::BuildPanes()
{
    // The bottom-left corner goes to the left area, so the tree pane runs the full height and the
    // output pane sits beside it.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    auto* view = new CTeldoraNimbrelProjView(this);
    setCentralWidget(BuildSearchView(view));
    auto* fileView = new CFileView(this);
    m_pOutputPane = new COutputWnd(this);
    const auto dock = [this](const QString& title, QWidget* content, Qt::DockWidgetArea area, QSize size) {
        auto* pane = new QDockWidget(title, this);
        // The object name keys the pane in saveState, so restoreState can find it; renaming a
        // title loses its stored place.
        pane->setObjectName(title);
        pane->setWidget(content);
        // Movable and floatable but not closable, so the user cannot close a pane.
        pane->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        addDockWidget(area, pane);
        // Left panes get a width and bottom panes a height; the first-run sizes in CFrameLayout
        // later replace these.
        resizeDocks({pane}, {area == Qt::LeftDockWidgetArea ? size.width() : size.height()},
            area == Qt::LeftDockWidgetArea ? Qt::Horizontal : Qt::Vertical);
        return pane;
    };
    QDockWidget* treePane = dock(QStringLiteral("MBOX File View"), fileView, Qt::LeftDockWidgetArea, QSize(200, 200));
    QDockWidget* outputPane = dock(QStringLiteral("Output"), m_pOutputPane, Qt::BottomDockWidgetArea, QSize(100, 100));
    m_pMailboxTree = fileView->GetTree();
    m_pEmailList = view->GetEmailList();
    m_pLogList = m_pOutputPane->GetLogList();
    m_pPreviewPane = m_pOutputPane->GetPreviewPane();
    // A missing control fails Create before any signal is connected to it.
    if (!m_pMailboxTree || !m_pEmailList || !m_pLogList || !m_pPreviewPane)
        return false;
    connect(m_pMailboxTree, &CCheckTreeCtrl::showFolderMails, this, &CMainFrame::OnShowFolderMails);
    connect(m_pEmailList, &CTeldoraToolsTopListCtrl::showMailPreview, this, &CMainFrame::OnShowMailPreview);
    // Made after the panes because it holds references to both docks, the list header and the
    // output tabs.
    m_pLayout = new CFrameLayout(*this, *treePane, *outputPane, *m_pEmailList->horizontalHeader(), *m_pOutputPane->GetTabs());
    ConnectAttachmentRows();
    ConnectKeyboard();
    return true;
}

// Enter on a folder item lists it; the email list's arrow keys preview without busy boxes.
void CMainFrame::ConnectKeyboard()
{
    // Parented to the email list, so no pointer is kept here. A worker still alive also counts as
    // busy, so a preview waits until it has gone.
    new CKeyboardNavigation(m_pMailboxTree, m_pEmailList,
        {[this] { return IsBusy() || m_members.m_worker.IsAlive(); },
            [this](jobs::HTreeItem item) { OnShowFolderMails(item); }, [this](int64_t row) { OnShowMailPreview(row); }});
}

// Open, Save As… and Save All… on the previewed email's attachment rows; refused while a job reads the mailbox.
void CMainFrame::ConnectAttachmentRows()
{
    m_pAttachments = std::make_unique<CAttachmentCommands>(*m_pPrompts, m_members, [this]() -> int64_t {
        // The preview index is a list row; its item data is the email's index in the file, or -1
        // when the row is out of range.
        const int64_t row = m_members.m_nPreviewIndex;
        return row >= 0 && row < m_pEmailList->GetItemCount() ? m_pEmailList->GetItemData(row) : -1;
    });
    auto* menu = new CAttachmentMenu(m_pPreviewPane->GetAttachmentList());
    connect(menu, &CAttachmentMenu::openRequested, this, [this](int row) {
        if (!RefuseWhileBusy())
            m_pAttachments->Open(row);
    });
    connect(menu, &CAttachmentMenu::saveAsRequested, this, [this](int row) {
        if (!RefuseWhileBusy())
            m_pAttachments->SaveAs(row);
    });
    connect(menu, &CAttachmentMenu::saveAllRequested, this, [this] {
        if (!RefuseWhileBusy())
            m_pAttachments->SaveAll();
    });
}

jobs::JobContext CMainFrame::Context()
{
    // A fresh context for each call, binding the app's members, the frame's members and this frame
    // as the IMainFrame.
    return jobs::JobContext{m_app.m_members, m_members, *this};
}

// ---- IMainFrame: every call runs on the UI thread ----

void CMainFrame::OutputLine(const QString& line)
{
    // Shown in the log list, then written to the log file, both on the UI thread.
    OnUiThread([&] {
        m_pLogList->AppendLine(line);
        m_app.m_logFile.WriteLine(line);
    });
}

void CMainFrame::SetCaptionText(const QString& text)
{
    // text is captured by value because a post may run after this call returns.
    PostToUiThread([this, text] { m_pCaptionBar->SetText(text); });
}

void CMainFrame::ShowPane(jobs::OutputTab tab)
{
    OnUiThread([&] { m_pOutputPane->ActivateTab(tab); });
}

void CMainFrame::NavigatePreview(const QString& file)
{
    OnUiThread([&] {
        // Kept so the members name the file that is shown; repaint draws at once rather than
        // waiting for the event loop.
        m_members.m_strPreviewFile = file;
        m_pPreviewPane->NavigatePreview(file);
        m_pPreviewPane->repaint();
    });
}

void CMainFrame::ShowProgressBar(bool show)
{
    OnUiThread([&] { m_pStatusBar->ProgressBar()->setVisible(show); });
}

// The whole bounds are kept: a bar limited to 16 bits would wrap for mailboxes of more than 65,535 emails.
void CMainFrame::ProgressRange(int64_t lower, int64_t upper)
{
    // Each new range puts the position back at its start, clamped into the range.
    OnUiThread([&] {
        QProgressBar* bar = m_pStatusBar->ProgressBar();
        bar->setRange(ClampToInt(lower), ClampToInt(upper));
        SetBarPosition(bar, 0);
    });
}

void CMainFrame::ProgressPos(int64_t pos)
{
    // Zero and negative positions are dropped, since setting the range has already reset the bar.
    if (pos <= 0)
        return;
    PostToUiThread([this, pos] { SetBarPosition(m_pStatusBar->ProgressBar(), pos); });
}

// A job that ends while the Stop question is open keeps its box until the question is answered, so the
// box does not land on top of a question that is still open, where an answer meant for one closes the other.
void CMainFrame::MessageBox(const QString& text)
{
    OnUiThread([&] {
        // m_bAskingStop is set only around scan::OnStopCommand in OnStop, which shows the queued
        // texts afterwards, in order.
        if (m_bAskingStop)
            m_vecBoxesAfterStop << text;
        else
            m_pPrompts->MessageBox(text);
    });
}

bool CMainFrame::AskYesNo(const QString& text)
{
    return OnUiThread([&] { return m_pPrompts->AskYesNo(text, false); });
}

void CMainFrame::LogDeleteAll()
{
    OnUiThread([&] { m_pLogList->DeleteAllItems(); });
}

jobs::HTreeItem CMainFrame::TreeInsertItem(jobs::HTreeItem parent, const QString& text, int image, int selectedImage)
{
    // Returns the new item's handle from the UI thread, so a worker can build the tree item by
    // item.
    return OnUiThread([&] { return m_pMailboxTree->InsertItem(parent, text, image, selectedImage); });
}

void CMainFrame::TreeSetItemData(jobs::HTreeItem item, int64_t data)
{
    OnUiThread([&] { m_pMailboxTree->SetItemData(item, data); });
}

void CMainFrame::TreeSetCheck(jobs::HTreeItem item, bool checked)
{
    OnUiThread([&] { m_pMailboxTree->SetCheck(item, checked); });
}

void CMainFrame::TreeExpand(jobs::HTreeItem item)
{
    OnUiThread([&] { m_pMailboxTree->Expand(item, ui::kExpand); });
}

void CMainFrame::TreeDeleteAllItems()
{
    OnUiThread([&] { m_pMailboxTree->DeleteAllItems(); });
}

jobs::HTreeItem CMainFrame::TreeGetParent(jobs::HTreeItem item)
{
    return OnUiThread([&] { return m_pMailboxTree->GetParentItem(item); });
}

QString CMainFrame::TreeGetItemText(jobs::HTreeItem item)
{
    return OnUiThread([&] { return m_pMailboxTree->GetItemText(item); });
}

int64_t CMainFrame::TreeGetItemData(jobs::HTreeItem item)
{
    return OnUiThread([&] { return m_pMailboxTree->GetItemData(item); });
}

bool CMainFrame::TreeHasItems()
{
    return OnUiThread([&] { return m_pMailboxTree->GetCount() > 0; });
}

void CMainFrame::TreeReselectItem(jobs::HTreeItem item)
{
    OnUiThread([&] { m_pMailboxTree->SelectItemNotify(item); });
}

std::vector<int64_t> CMainFrame::CheckedFileNumbers()
{
    return OnUiThread([&] { return m_pMailboxTree->Model()->CheckedFileNumbers(); });
}

void CMainFrame::ListDeleteAll()
{
    OnUiThread([&] { m_pEmailList->DeleteAllItems(); });
}

void CMainFrame::ListAppendRows(std::vector<display::EmailRow> rows)
{
    // The rows are moved into the posted call, which owns them from then on.
    PostToUiThread([this, rows = std::move(rows)]() mutable { m_pEmailList->AppendRows(std::move(rows)); });
}

int64_t CMainFrame::ListItemCount()
{
    return OnUiThread([&] { return m_pEmailList->GetItemCount(); });
}

int64_t CMainFrame::ListGetItemData(int64_t row)
{
    return OnUiThread([&] { return m_pEmailList->GetItemData(row); });
}

void CMainFrame::ListEnsureVisible(int64_t row)
{
    OnUiThread([&] { m_pEmailList->EnsureVisible(row); });
}

void CMainFrame::ClearPreview()
{
    OnUiThread([&] { m_pPreviewPane->ClearPreview(); });
}

void CMainFrame::SetPreviewHeaders(const display::PreviewHeaders& headers)
{
    OnUiThread([&] { m_pPreviewPane->SetHeaders(headers); });
}

void CMainFrame::AppendAttachmentRows(const QStringList& names)
{
    OnUiThread([&] { m_pPreviewPane->AppendAttachmentRows(names); });
}

void CMainFrame::RepaintPreview()
{
    OnUiThread([&] { m_pPreviewPane->repaint(); });
}

QString CMainFrame::ChooseSnapshotToSave()
{
    return OnUiThread([&] { return m_pPrompts->ChooseSaveFile(SnapshotFilter(), QStringLiteral("ORLANDASNAP")); });
}

QString CMainFrame::ChooseSnapshotToLoad()
{
    return OnUiThread([&] { return m_pPrompts->ChooseOpenFile(SnapshotFilter()); });
}

void CMainFrame::SetWaitCursor(bool wait)
{
    OnUiThread([&] {
        // QApplication stacks override cursors, so each one is pushed only once per wait; repeated
        // true calls then need a single false.
        if (wait == m_bWaitCursor)
            return;
        m_bWaitCursor = wait;
        if (wait)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}

// ---- Commands and messages ----

bool CMainFrame::IsBusy() const
{
    // Only the job's process flag counts here; callers that also need the worker to have gone
    // check m_worker separately.
    return m_app.m_members.g_bProcessRunning.IsRunning();
}

bool CMainFrame::RefuseWhileBusy()
{
    jobs::JobContext ctx = Context();
    return jobs::RefuseWhileRunning(ctx);
}

// The one path of every command that runs a job: prepare asks "may it start?" (the busy rule and the
// command's own checks and dialogs); its work then runs on the frame's worker. A worker still on its way
// out refuses it, and the job never starts.
bool CMainFrame::RunCommand(const std::function<jobs::PreparedJob(jobs::JobContext&)>& prepare)
{
    jobs::JobContext ctx = Context();
    // An empty PreparedJob means prepare refused or the user cancelled; nothing runs.
    jobs::PreparedJob work = prepare(ctx);
    if (!work)
        return false;
    const bool started = m_members.m_worker.Start([this, job = std::move(*work)] {
        // The worker builds its own context on its own thread.
        jobs::JobContext ctx = Context();
        job(ctx);
    });
    if (!started)
        m_app.m_members.g_bProcessRunning.Release();
    UpdateCommandUi(); // a running index waits for the job from now on
    return started;
}

void CMainFrame::UpdateCommandUi()
{
    // Poll pauses a running index while a job is busy, and starts one when new files are present.
    m_pIndexRunner->Poll(m_members.m_vecScannedFiles, IsBusy());
    m_pRibbon->Button(app::kCmdStop)->setEnabled(IsBusy() || m_pIndexRunner->IsRunning());
}

void CMainFrame::OnCommand(int commandId)
{
    switch (commandId) {
    case app::kCmdOpen: OnOpen(); break;
    case app::kCmdStop: OnStop(); break;
    case app::kCmdSave: OnSave(); break;
    case app::kCmdLoadSnapshot: OnLoadSnapshot(); break;
    case app::kCmdSaveSnapshot: OnSaveSnapshot(); break;
    case app::kCmdHelp: OnHelp(); break;
    case app::kCmdAbout: OnAbout(); break;
    default:
        // Style ids occupy a range of their own among the command ids.
        if (commandId >= platform::kFirstApplicationLook && commandId <= platform::kLastApplicationLook)
            OnApplicationLook(commandId);
        break;
    }
    // Run after every command so the Stop button follows the new state at once.
    UpdateCommandUi();
}

void CMainFrame::OnApplicationLook(int styleId)
{
    SetWaitCursor(true);
    m_app.m_nVisualStyle = styleId;
    app::ApplyVisualStyle(styleId);
    if (m_pRibbon)
        m_pRibbon->SetCurrentStyle(styleId);
    update();
    platform::WriteApplicationLook(styleId);
    SetWaitCursor(false);
}

void CMainFrame::OpenAtStart(const QStringList& paths)
{
    // The first path with the snapshot suffix wins, matched case-insensitively; e.g. with a.mbox
    // and b snapshot file given, only the snapshot is loaded.
    const auto snapshot = std::find_if(paths.begin(), paths.end(), [](const QString& path) {
        return path.endsWith(QStringLiteral(".ORLANDASNAP"), Qt::CaseInsensitive);
    });
    if (snapshot != paths.end()) {
        if (paths.size() > 1)
            OutputLine(QStringLiteral("Only the snapshot %1 is opened; the other files were left alone.")
                           .arg(*snapshot));
        LoadSnapshot(QFileInfo(*snapshot).absoluteFilePath());
        return;
    }
    m_vecStartPaths.clear();
    // Paths are made absolute so a later change of working folder does not matter; OnOpen then
    // takes them instead of showing the dialog.
    for (const QString& path : paths)
        m_vecStartPaths << QFileInfo(path).absoluteFilePath();
    OnOpen();
}

// The Select File dialog, filling a choice of its own so that a cancelled dialog changes nothing.
std::optional<app::ScanChoice> CMainFrame::ChooseFilesForScan()
{
    if (!m_vecStartPaths.isEmpty())
        return app::ScanChoice{std::exchange(m_vecStartPaths, {}), QString()};
    // A scratch CAppMembers takes the dialog's writes, so the app's members change only when the
    // dialog is accepted.
    CAppMembers chosen;
    CSelectFilesDlg dlg(chosen, *m_pPrompts, this);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return app::ScanChoice{chosen.m_vecMboxFiles, chosen.m_strTempPath};
}

void CMainFrame::OnOpen()
{
    RunCommand([this](jobs::JobContext& ctx) -> jobs::PreparedJob {
        if (!scan::BeginOpenCommand(ctx))
            return std::nullopt;
        const std::optional<app::ScanChoice> choice = ChooseFilesForScan();
        if (!choice) {
            scan::CancelOpenCommand(ctx);
            return std::nullopt;
        }
        // The chosen files are appended to those already listed.
        m_app.m_members.m_vecMboxFiles += choice->paths;
        m_app.m_members.m_strTempPath = choice->tempBase;
        // The index stops before the scan replaces the files it reads; Stop(false) lets the new
        // files be indexed later.
        m_pIndexRunner->Stop(false);
        ShowSearchResults(false);
        return scan::PrepareScanFiles(ctx);
    });
}

void CMainFrame::OnStop()
{
    jobs::JobContext ctx = Context();
    // A Stop by the user: the same files are not indexed again by themselves.
    m_pIndexRunner->Stop(true);
    // While the Stop question is open, MessageBox queues its texts; they are shown once the
    // question is answered.
    m_bAskingStop = true;
    scan::OnStopCommand(ctx);
    m_bAskingStop = false;
    for (const QString& text : std::exchange(m_vecBoxesAfterStop, {}))
        m_pPrompts->MessageBox(text);
}

std::optional<exports::ExportOptions> CMainFrame::ChooseExportOptions()
{
    return CSaveOutputDlg::Ask(*m_pPrompts, this);
}

void CMainFrame::OnSave()
{
    RunCommand([this](jobs::JobContext& ctx) -> jobs::PreparedJob {
        const std::optional<exports::ExportRequest> request = exports::OnSaveOutput(ctx, [this] { return ChooseExportOptions(); });
        if (!request)
            return std::nullopt;
        // The export's progress takes the caption; afterwards it names the listed mailbox again.
        return [this, request = *request, caption = m_pCaptionBar->Text()](jobs::JobContext& job) {
            exports::SaveOutputThread(job, request, m_pPdfPrinter);
            SetCaptionText(caption);
        };
    });
}

void CMainFrame::OnLoadSnapshot()
{
    LoadSnapshot(QString());
}

// path "" has the user choose the file. A file that cannot be opened is reported: the tree is gone by then.
void CMainFrame::LoadSnapshot(const QString& path)
{
    jobs::JobContext ctx = Context();
    // As in OnOpen, the index stops before the snapshot replaces the files it reads.
    m_pIndexRunner->Stop(false);
    ShowSearchResults(false);
    const persist::SnapshotOutcome outcome = path.isEmpty() ? persist::OnLoadSnapshot(ctx) : persist::LoadSnapshotFile(ctx, path);
    // Only FileFailed is reported here; other outcomes show nothing from this method.
    if (outcome == persist::SnapshotOutcome::FileFailed)
        m_pPrompts->MessageBox(QStringLiteral("The snapshot file could not be opened."));
}

void CMainFrame::OnSaveSnapshot()
{
    jobs::JobContext ctx = Context();
    persist::OnSaveSnapshot(ctx);
}

void CMainFrame::OnHelp()
{
    // Help and About are refused while a job runs, like the attachment commands.
    if (RefuseWhileBusy())
        return;
    if (const QString page = app::HowItWorksPageUrl(); !page.isEmpty())
        platform::OpenAddress(*m_pPrompts, page);
}

void CMainFrame::OnAbout()
{
    if (RefuseWhileBusy())
        return;
    CTeldoraAboutDlg about(*m_pPrompts, this);
    about.exec();
}

bool CMainFrame::OnShowFolderMails(jobs::HTreeItem item)
{
    return RunCommand([this, item](jobs::JobContext& ctx) -> jobs::PreparedJob {
        if (!display::OnShowFolderMails(ctx, item))
            return std::nullopt;
        ShowSearchResults(false);
        // The listing job reads its rows through the index reader function passed in.
        return [](jobs::JobContext& job) { display::ShowFolderMailsThread(job, mailindex::ReadCurrentIndexRows); };
    });
}

bool CMainFrame::OnShowMailPreview(int64_t row)
{
    return RunCommand([this, row](jobs::JobContext& ctx) -> jobs::PreparedJob {
        // A search hit previews from its own mailbox; a running job keeps the current one.
        if (const display::EmailRow* hit = m_pEmailList->GetRow(row); hit && m_bShowingResults && !IsBusy())
            mailindex::MakeResultMailboxCurrent(ctx, hit->nMailbox);
        // Without a search hit, the preview shows the email from the current mailbox.
        if (!display::OnShowMailPreview(ctx, row))
            return std::nullopt;
        return [](jobs::JobContext& job) { display::ShowMailPreviewThread(job); };
    });
}

// ---- Closing ----

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The window never closes by itself: the sequence below ends the process.
    event->ignore();
    // Closing is refused outright while a job runs; the user must stop it first.
    if (IsBusy()) {
        m_pPrompts->MessageBox(QStringLiteral("Please stop the running process to close the application."));
        return;
    }
    if (!m_pPrompts->AskYesNo(QStringLiteral("Do you want to close the application?"), true))
        return;
    CloseSequence();
}

void CMainFrame::CloseSequence()
{
    if (const QString page = app::HowItWorksPageUrl(); !page.isEmpty())
        platform::OpenAddress(*m_pPrompts, page);
    // The index stops before the scanned files it reads are discarded.
    m_pIndexRunner->Stop(true);
    m_pLayout->Save(); // the process ends without the frame's own close handling
    scan::DiscardScannedFiles(m_members);
    // Private copies and temporary folders are removed here, since no destructor runs after _exit.
    m_pAttachments->RemoveCopies();
    platform::RemoveTempFolders();
    OutputLine(QStringLiteral("Application has been closed."));
    m_pPrompts->MessageBox(QStringLiteral("Log file path is : ") + m_app.m_strLogPath);
    // Exit status 255 through _exit; no further handlers run.
    m_exitProcess(255);
}

