/*
 * Runs the modal dialog in which the user collects mailbox file paths and picks a temporary
 * folder. "Add Files" and "Search File" each start a worker through m_feed, which finds paths on
 * its own thread. Batches of paths come back to OnBatch through a queued signal; they wait in
 * m_inbox and are shown one by one in order, and the batch marked last ends the run. m_bRunning is
 * the flag shared by the dialog and the worker: clearing it from Stop, OK, Cancel or the
 * destructor makes the worker finish. StopWorker must run before the controls go away. OK hands
 * the temporary folder and the listed paths to m_app.
 */
#include "ui/dialogs/CSelectFilesDlg.h"

#include "platform/NativePath.h"
#include "platform/TempFolder.h"
#include "platform/UserPrompts.h"
#include "jobs/JobContext.h"
#include "ui/dialogs/CDialogUnits.h"
#include "ui/dialogs/CFileListModel.h"
#include "ui/dialogs/CFolderWalk.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <climits>

namespace {

// At one tick every kSearchTickMs milliseconds, one sweep of the bar takes 1000 × 100 ms, which is
// 100 seconds.
constexpr int kSearchSteps = 1000;     // the search bar fills in kSearchSteps timer ticks, then starts over
constexpr int kSearchTickMs = 100;
constexpr int kFileNameWidth = 500;

// The list's file picture is drawn on magenta, which stands for "see-through".
QIcon MaskedIcon(const QString& resource)
{
    QPixmap picture(resource);
    // Pixels in pure magenta become transparent in the icon.
    picture.setMask(picture.createMaskFromColor(Qt::magenta));
    return QIcon(picture);
}

// Return, Enter and Escape are swallowed both in eventFilter and in keyPressEvent. So neither a
// key nor the default button closes the dialog; only the buttons and the caption's close button
// do.
bool IsSwallowedKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

CSelectFilesDlg::CSelectFilesDlg(CAppMembers& app, IUserPrompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      m_app(app),
      m_pPrompts(&prompts)
{
    setWindowTitle(QStringLiteral("Select File"));
    setModal(true);
    BuildControls();
    m_searchTimer.setInterval(kSearchTickMs);
    connect(&m_searchTimer, &QTimer::timeout, this, &CSelectFilesDlg::OnSearchTimer);
    // The signal is emitted on the worker's thread. A queued connection makes OnBatch run on the
    // dialog's thread, where the model and widgets may be touched.
    connect(&m_feed, &CPathFeed::batchReady, this, &CSelectFilesDlg::OnBatch, Qt::QueuedConnection);

    // The trailing '/' marks the field as a folder.
    m_pTempPath->setText(platform::SystemTempPath() + QLatin1Char('/'));
    ShowIdle();
    SetStatusByRule(Mode::Add);
    // Only widgets that exist by now get the filter, so controls added later would still see those
    // keys.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

CSelectFilesDlg::~CSelectFilesDlg()
{
    // Stops and joins the worker before the controls are destroyed, because its batches update
    // them.
    StopWorker();
}

void CSelectFilesDlg::BuildControls()
{
    const CDialogUnits units(font());
    setFixedSize(units.Size(359, 285));

    (new QGroupBox(QStringLiteral("Select temporary path:"), this))->setGeometry(units.Rect(5, 5, 351, 30));
    (new QGroupBox(QStringLiteral("Add Files:"), this))->setGeometry(units.Rect(4, 37, 352, 225));

    m_pTempPath = new QLineEdit(this);
    m_pTempPath->setObjectName(QStringLiteral("tempPath"));
    m_pTempPath->setReadOnly(true);
    m_pTempPath->setGeometry(units.Rect(11, 16, 313, 14));
    connect(MakeButton(QStringLiteral("..."), units.Rect(329, 15, 21, 16), {}, {}), &QPushButton::clicked, this,
        &CSelectFilesDlg::OnBrowseTemp);

    connect(MakeButton(QStringLiteral("Add Files"), units.Rect(13, 51, 55, 18), QStringLiteral("Add"),
                QStringLiteral(":/dialogs/add_337.png")),
        &QPushButton::clicked, this, &CSelectFilesDlg::OnAddFiles);
    connect(MakeButton(QStringLiteral("Search File"), units.Rect(74, 51, 65, 18), QStringLiteral("Search File(s)"),
                QStringLiteral(":/dialogs/search_323.png")),
        &QPushButton::clicked, this, &CSelectFilesDlg::OnSearchFile);
    connect(MakeButton(QStringLiteral("Remove "), units.Rect(144, 51, 55, 18), QStringLiteral("Remove"),
                QStringLiteral(":/dialogs/remove_335.png")),
        &QPushButton::clicked, this, &CSelectFilesDlg::OnRemove);
    connect(MakeButton(QStringLiteral("Remove All"), units.Rect(203, 51, 65, 18), {}, {}), &QPushButton::clicked,
        this, &CSelectFilesDlg::OnRemoveAll);

    m_pModel = new CFileListModel(MaskedIcon(QStringLiteral(":/dialogs/file_339.png")), this);
    m_pList = new QTableView(this);
    m_pList->setObjectName(QStringLiteral("fileList"));
    m_pList->setModel(m_pModel);
    m_pList->setGeometry(units.Rect(10, 72, 340, 143));
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setShowGrid(true);
    m_pList->setWordWrap(false);
    m_pList->setIconSize(QSize(16, 16));
    m_pList->verticalHeader()->hide();
    // Fixed row heights keep a list of a hundred thousand rows cheap to lay out.
    m_pList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are at least 18 pixels high. For example, a font 16 pixels high gives 20-pixel rows.
    m_pList->verticalHeader()->setDefaultSectionSize(std::max(18, fontMetrics().height() + 4));
    m_pList->horizontalHeader()->setStretchLastSection(false);
    m_pList->horizontalHeader()->resizeSection(0, kFileNameWidth);

    m_pStatus = new QLineEdit(this);
    m_pStatus->setObjectName(QStringLiteral("status"));
    m_pStatus->setReadOnly(true);
    m_pStatus->setFrame(false);
    // Paints the read-only status field in the window's colour so it reads as plain text.
    QPalette statusColours = m_pStatus->palette();
    statusColours.setColor(QPalette::Base, palette().color(QPalette::Window));
    m_pStatus->setPalette(statusColours);
    m_pStatus->setGeometry(units.Rect(11, 219, 330, 17));

    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(QStringLiteral("progress"));
    m_pProgress->setTextVisible(false);
    m_pProgress->setGeometry(units.Rect(10, 244, 298, 10));

    // Stays hidden until a run starts, because ShowIdle in the constructor hides it.
    m_pStop = MakeButton(QStringLiteral("Stop"), units.Rect(311, 238, 39, 17), QStringLiteral("Stop the process"),
        QStringLiteral(":/dialogs/stop_319.png"));
    connect(m_pStop, &QPushButton::clicked, this, &CSelectFilesDlg::OnStop);

    QPushButton* ok = MakeButton(QStringLiteral("OK"), units.Rect(129, 265, 50, 16), QStringLiteral("Ok"),
        QStringLiteral(":/dialogs/ok_321.png"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CSelectFilesDlg::accept);
    connect(MakeButton(QStringLiteral("Cancel"), units.Rect(184, 265, 50, 16), QStringLiteral("Cancel"),
                QStringLiteral(":/dialogs/cancel_322.png")),
        &QPushButton::clicked, this, &CSelectFilesDlg::reject);
}

// Names the button after its trimmed text, so "Remove " is found as "Remove". autoDefault is off
// so that only OK acts as the default button.
QPushButton* CSelectFilesDlg::MakeButton(const QString& text, QRect rect, const QString& tip, const QString& image)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(text.trimmed());
    button->setGeometry(rect);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    if (!image.isEmpty()) {
        button->setIcon(QIcon(image));
        button->setIconSize(QSize(16, 16));
    }
    return button;
}

void CSelectFilesDlg::OnAddFiles()
{
    if (Busy()) {
        Say(QStringLiteral("Please stop the running process to add file(s) in the list."));
        return;
    }
    const QStringList picked = m_pPrompts->ChooseOpenFiles();
    // An empty list means the file chooser was cancelled. The controls are reset to idle and the
    // status is refreshed.
    if (picked.isEmpty()) {
        ShowIdle();
        SetStatusByRule(Mode::Add);
        return;
    }
    m_pStatus->setText(QStringLiteral("Please wait while process is running."));
    m_pStop->show();
    // The range is clamped because the bar takes an int while the list size may be larger.
    m_pProgress->setRange(0, static_cast<int>(std::min<qsizetype>(picked.size(), INT_MAX)));
    m_pProgress->setValue(0);
    m_pProgress->show();
    // The lambda copies the list. Each path is checked for existence on the worker's thread, and
    // the flag is read before each one so that Stop ends the loop at the next path.
    StartWorker(Mode::Add, [this, picked](CPathBatcher& out) {
        for (const QString& path : picked) {
            if (!m_bRunning.load(std::memory_order_relaxed))
                break;
            out.Add({path, platform::PathExists(path)});
        }
    });
}

void CSelectFilesDlg::OnSearchFile()
{
    if (Busy()) {
        Say(QStringLiteral("Please stop the running process to search mbox files"));
        return;
    }
    const QString picked = m_pPrompts->ChooseFolder(QString(), QStringLiteral("Select folder to search file(s)"));
    if (picked.isEmpty())
        return;
    // The bar and its timer start before the folder is checked. If the folder is not valid,
    // ShowIdle hides and stops them again without starting a worker.
    m_pProgress->setRange(0, kSearchSteps);
    m_pProgress->setValue(0);
    m_pProgress->show();
    m_searchTimer.start();
    const QString root = picked.trimmed();
    if (!platform::PathIsFolder(root)) {
        ShowIdle();
        return;
    }
    m_pStop->show();
    StartWorker(Mode::Search, [this, root](CPathBatcher& out) {
        // Every path the walk reports is passed on marked as existing. The walk receives the same
        // flag that Stop and StopWorker clear.
        CFolderWalk(m_bRunning, [&out](const QString& path) { out.Add({path, true}); }).Walk(root);
    });
}

void CSelectFilesDlg::OnRemove()
{
    // The checks run in order and the first that matches gives the message. The status is
    // refreshed in every case.
    if (m_bRunning.load(std::memory_order_relaxed))
        Say(QStringLiteral("Please stop the running process to remove file(s) from the list."));
    else if (m_pModel->rowCount() == 0)
        Say(QStringLiteral("No file(s) is present in the list to remove."));
    else if (!m_pList->selectionModel()->hasSelection())
        Say(QStringLiteral("No file(s) selected to remove."));
    else {
        QList<int> rows;
        // Collects the row of each selected line and hands the list of rows to the model to
        // remove.
        for (const QModelIndex& index : m_pList->selectionModel()->selectedRows())
            rows.append(index.row());
        m_pModel->Remove(rows);
    }
    SetStatusByRule(Mode::Add);
}

void CSelectFilesDlg::OnRemoveAll()
{
    if (m_pModel->rowCount() == 0)
        Say(QStringLiteral("No file is present in the list to remove"));
    else {
        m_pModel->Clear();
        // Also empties the paths that an earlier OK handed to the application.
        m_app.m_vecMboxFiles.clear();
    }
    SetStatusByRule(Mode::Add);
}

void CSelectFilesDlg::OnStop()
{
    // Only a "Yes" clears the flag. The worker notices at its next check, ends its work and sends
    // its last batch, which ends the run through OnBatch.
    if (m_pPrompts->AskYesNo(QStringLiteral("Do you want to stop the running process."), false))
        m_bRunning.store(0, std::memory_order_relaxed);
}

void CSelectFilesDlg::OnBrowseTemp()
{
    const QString picked =
        m_pPrompts->ChooseFolder(m_pTempPath->text(), QStringLiteral("Select temporary folder path.")).trimmed();
    // A pick is taken only when it is an existing folder. The warning then checks whatever the
    // field holds, so cancelling with a valid folder shown says nothing.
    if (!picked.isEmpty() && QFileInfo(picked).isDir())
        m_pTempPath->setText(picked);
    if (!QFileInfo::exists(m_pTempPath->text()))
        Say(QStringLiteral("Please select valid folder path."));
}

void CSelectFilesDlg::OnSearchTimer()
{
    const int position = m_pProgress->value();
    // Each tick moves the bar one step. From 1000 it jumps back to 0, so 999 becomes 1000 and the
    // next tick gives 0.
    if (position == kSearchSteps) {
        m_pProgress->setRange(0, kSearchSteps);
        m_pProgress->setValue(0);
    } else if (position < kSearchSteps) {
        m_pProgress->setValue(position + 1);
    }
}

void CSelectFilesDlg::accept()
{
    const QString tempPath = m_pTempPath->text();
    if (!QFileInfo::exists(tempPath)) {
        Say(QStringLiteral(
            "Please select valid temporary folder path to create temporary files during conversion process."));
        return;
    }
    // The folder is stored before the list is checked, so it is kept even when the dialog stays
    // open for want of files.
    m_app.m_strTempPath = tempPath;
    if (m_pModel->rowCount() == 0) {
        Say(QStringLiteral("Please select files to continue the process."));
        return;
    }
    // The worker is stopped before copying so the list no longer changes, and undelivered batches
    // are dropped. The paths are appended to what m_app already holds.
    StopWorker();
    m_app.m_vecMboxFiles.append(m_pModel->Paths());
    QDialog::accept();
}

void CSelectFilesDlg::reject()
{
    StopWorker();
    QDialog::reject();
}

bool CSelectFilesDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true eats the key before the child or the dialog sees it.
    return IsSwallowedKey(event) || QDialog::eventFilter(watched, event);
}

void CSelectFilesDlg::keyPressEvent(QKeyEvent* event)
{
    if (!IsSwallowedKey(event))
        QDialog::keyPressEvent(event);
}

// A worker that was stopped may still be on its way out: no second one until its last batch is shown.
bool CSelectFilesDlg::Busy() const
{
    // Also counts a worker that was told to stop but has not yet delivered its last batch.
    return m_bRunning.load(std::memory_order_relaxed) || m_feed.IsAlive();
}

void CSelectFilesDlg::StartWorker(Mode mode, std::function<void(CPathBatcher&)> work)
{
    m_eMode = mode;
    m_nHandled = 0;
    // The flag is set before the thread starts, so the worker's first check already sees it
    // running.
    m_bRunning.store(1, std::memory_order_relaxed);
    m_feed.Start(std::move(work));
}

// Batches are shown strictly in order: a message box opened for one batch lets later batches arrive,
// and they wait in the inbox until it is closed.
void CSelectFilesDlg::OnBatch(ui::FoundBatch batch)
{
    // Frees room for the worker first, so it can keep sending while a batch is shown. A message
    // box opened by Say runs its own event loop and calls this method again; that nested call only
    // queues its batch, because m_bDraining is set.
    m_feed.Taken();
    m_inbox.push_back(std::move(batch));
    if (m_bDraining)
        return;
    m_bDraining = true;
    while (!m_inbox.empty()) {
        const ui::FoundBatch next = std::move(m_inbox.front());
        m_inbox.pop_front();
        ShowBatch(next.paths);
        // The last batch ends the run: the thread is joined and the dialog returns to idle.
        if (next.bLast)
            EndWorker();
    }
    m_bDraining = false;
}

void CSelectFilesDlg::ShowBatch(const std::vector<ui::FoundPath>& paths)
{
    // Found paths are collected, and at each missing path the ones before it are added first, so
    // rows keep their order. For example, [a, b (missing), c] appends a, reports b, then appends
    // c.
    QStringList present;
    for (const ui::FoundPath& found : paths) {
        ++m_nHandled;
        if (found.bExists) {
            present.append(found.strPath);
            continue;
        }
        AppendRows(std::exchange(present, {}));
        // Only reports a missing path that is not already in the list.
        if (m_pModel->IsNewPath(found.strPath))
            Say(QStringLiteral("Selected file is not valid."));
    }
    AppendRows(present);
    // The bar counts paths only in Add mode; a search animates it by timer instead.
    if (m_eMode == Mode::Add)
        m_pProgress->setValue(m_nHandled);
}

void CSelectFilesDlg::AppendRows(const QStringList& paths)
{
    // A return of zero means no row was added, so the status and the scroll position stay as they
    // are.
    if (m_pModel->Append(paths, m_eMode == Mode::Add) == 0)
        return;
    // Add mode shows the newest row's text in the status; Search mode scrolls the list to that
    // row.
    const QModelIndex last = m_pModel->index(m_pModel->rowCount() - 1, 0);
    if (m_eMode == Mode::Add)
        m_pStatus->setText(last.data().toString());
    else
        m_pList->scrollTo(last);
}

void CSelectFilesDlg::EndWorker()
{
    // The worker sent its last batch just before ending, so the join waits only for its thread to
    // finish.
    m_feed.Join();
    ShowIdle();
    // After a search that found nothing the status stays blank, because the rule only prompts in
    // Add mode.
    SetStatusByRule(m_eMode);
}

// Before the dialog's controls go away: the worker is told to stop and waited for, and what it
// still had on its way to the dialog is dropped.
void CSelectFilesDlg::StopWorker()
{
    // The flag is cleared even when no worker is alive, so a later Busy() check sees the dialog as
    // idle.
    m_bRunning.store(0, std::memory_order_relaxed);
    if (!m_feed.IsAlive())
        return;
    m_feed.Join();
    // Join lets the worker post its remaining batches without waiting. Those queued calls to
    // OnBatch are removed so they never reach controls that are about to be destroyed, and the
    // inbox is emptied for the same reason.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    m_inbox.clear();
    ShowIdle();
}

void CSelectFilesDlg::ShowIdle()
{
    m_searchTimer.stop();
    // Also clears the flag, so every path back to idle leaves Busy() false once the feed has been
    // joined.
    m_bRunning.store(0, std::memory_order_relaxed);
    m_pProgress->hide();
    m_pStop->hide();
}

void CSelectFilesDlg::SetStatusByRule(Mode form)
{
    const int count = m_pModel->rowCount();
    // For example, three rows give "Total number of files: [3]".
    if (count > 0)
        m_pStatus->setText(QStringLiteral("Total number of files: [%1]").arg(count));
    else
        m_pStatus->setText(form == Mode::Add ? QStringLiteral("Add files to continue the process.") : QString());
}

void CSelectFilesDlg::Say(const QString& text)
{
    m_pPrompts->MessageBox(text);
}
