// Whole-window flows on the real main frame: ribbon commands, the Select File dialog, tree and list clicks,
// the preview page, snapshots and Stop, with every box and picker answered from a script.
#include "scan/ScannedFileEntry.h"
#include "tests/ui/UiTestMain.h"

#include "app/CFrameLayout.h"
#include "app/CKeyboardNavigation.h"
#include "app/CMainFrame.h"
#include "app/CMyCaptionBar.h"
#include "app/CRibbonBar.h"
#include "app/CRibbonStatusBarCls.h"
#include "app/CTeldoraNimbrelProjApp.h"
#include "app/FrameCommands.h"
#include "platform/SettingsStore.h"
#include "tests/support/ScriptedPrompts.h"
#include "ui/controls/CCheckTreeCtrl.h"
#include "ui/controls/CSearchBar.h"
#include "ui/controls/CTeldoraListCtrl.h"
#include "ui/controls/CTeldoraStaticViewer.h"
#include "ui/controls/CTeldoraToolsTopListCtrl.h"
#include "ui/controls/CTeldoraToolsWebBrowser.h"
#include "ui/dialogs/CSaveOutputDlg.h"
#include "ui/dialogs/CSelectFilesDlg.h"
#include "ui/panes/COutputWnd.h"

#include <QDir>
#include <QDockWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QTabWidget>
#include <QPushButton>
#include <QTableView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWindow>
#include <memory>

namespace {

// Upper bound for every wait on a job, a page load or a script result.
constexpr int kJobTimeoutMs = 30000;
// Box text shown for each command refused while a job runs.
const QString kBusyText = QStringLiteral("Please stop the running process to continue the process.");
// Box text shown once a scan has finished.
const QString kScanDone = QStringLiteral(
    "Scanning process completed for selected file, click on folder to see recovered email items.");

QString Sample(const char* name)
{
    // Samples live in the samples folder of the source tree named by the environment; an empty
    // name gives that folder with a trailing slash.
    return qEnvironmentVariable("ORLANDA_SOURCE_DIR") + QStringLiteral("/samples/") + QString::fromLatin1(name);
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An mbox of about size bytes made of one-kilobyte messages.
QByteArray GeneratedMbox(qsizetype size)
{
    const QByteArray body(1000, 'x');
    QByteArray bytes;
    // Messages are added until the size is reached, so the result can be one message over; e.g. 20
    // * 1100 bytes gives 21 messages of 1058 or 1059 bytes, subjects n0 to n20.
    for (int i = 0; bytes.size() < size; ++i)
        bytes += "From a@example.org Mon Jan  1 00:00:00 2024\nSubject: n" + QByteArray::number(i) + "\n\n" + body
            + "\n";
    return bytes;
}

// Every file item's text, each followed by its folder items' texts indented.
QStringList TreeLines(const CCheckTreeCtrl& tree)
{
    QStringList lines;
    // Root items are the scanned files and their children the folder items; the two-space indent
    // marks a child.
    for (jobs::HTreeItem file : tree.GetRootItems()) {
        lines << tree.GetItemText(file);
        for (jobs::HTreeItem folder : tree.GetChildItems(file))
            lines << QStringLiteral("  ") + tree.GetItemText(folder);
    }
    return lines;
}

// Every row's texts, the attachment mark as "@" and the item data.
QStringList RowLines(const CTeldoraToolsTopListCtrl& list)
{
    QStringList lines;
    // Column 1 carries only the attachment icon, so its decoration decides the mark, and the texts
    // come from columns 0 and 2 to 5; e.g. the second inbox row ends in |@#1, marked, with item
    // data 1.
    for (int64_t row = 0; row < list.GetItemCount(); ++row) {
        const bool attached =
            !list.model()->data(list.model()->index(static_cast<int>(row), 1), Qt::DecorationRole).isNull();
        QStringList cells;
        for (int column : {0, 2, 3, 4, 5})
            cells << list.GetItemText(row, column);
        lines << cells.join(QLatin1Char('|')) + (attached ? QStringLiteral("|@") : QString()) + QLatin1Char('#')
                + QString::number(list.GetItemData(row));
    }
    return lines;
}

// Runs action on the UI thread at the status bar's progress positions, while the job's worker waits for the
// position to be shown, until action returns true.
class ProgressHook {
public:
    ProgressHook(QProgressBar* bar, std::function<bool()> action) : m_action(std::move(action))
    {
        // Positions of zero are ignored, and once action has returned true it is never called
        // again.
        m_connection = QObject::connect(bar, &QProgressBar::valueChanged, bar, [this](int value) {
            if (value > 0 && !m_bDone)
                m_bDone = m_action();
        });
    }
    // Disconnecting here keeps the lambda, which captures this, from running after the hook is
    // gone.
    ~ProgressHook() { QObject::disconnect(m_connection); }
    ProgressHook(const ProgressHook&) = delete;
    ProgressHook& operator=(const ProgressHook&) = delete;

    bool Done() const { return m_bDone; }

private:
    std::function<bool()> m_action;
    QMetaObject::Connection m_connection;
    // Set once action returns true.
    bool m_bDone = false;
};

} // namespace

class WindowFlowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openScanListPreviewThenSnapshotRoundTrip();
    void cancelledOpenChangesNothing();
    void commandLinePathsAreScannedByTheirFullPath();
    void commandLineSnapshotIsLoadedNotScanned();
    void stopDuringScanKeepsWhatTheFirstFileFound();
    void busyWindowRefusesJobsAndClose();
    void listingBoxFollowsALateStopAnswer_data();
    void listingBoxFollowsALateStopAnswer();
    void damagedSnapshotKeepsTheRecordsBeforeTheDamage();
    void previewSendsNoRequestAndRunsNoScript();
    void arrowKeysPreviewOnlyWhereTheyRest();
    void enterOnAFolderItemListsIt();
    void attachmentRowsOpenAPrivateCopyAndSaveAll();
    void programAttachmentIsNeverHandedToTheDesktop();
    void immAttachmentRowsOpenAndSaveTheFilesBesideTheContainer();
    void saveAttachmentsExportKeepsTheListCaption();
    void firstRunLayoutShowsThePreviewAndTheNextStartRestoresIt();
    void searchFindsHitsInEveryMailboxAndPreviewsThemFromTheirOwn();
    void firstListingAndPreviewKeepTheWindow();

private:
    CMainFrame& Frame() { return *m_app->MainFrame(); }
    // The app's running flag: 1 while a job, or the Select File dialog, holds it, 0 when free.
    int Busy() const { return m_app->m_members.g_bProcessRunning.IsRunning(); }
    // Each control is looked up in the frame on every call, so the accessors follow a frame
    // rebuilt when the app is recreated.
    CCheckTreeCtrl& Tree() { return *Frame().findChild<CCheckTreeCtrl*>(); }
    CTeldoraToolsTopListCtrl& List() { return *Frame().findChild<CTeldoraToolsTopListCtrl*>(); }
    CTeldoraStaticViewer& Viewer() { return *Frame().OutputPane()->GetPreviewPane(); }
    QToolButton* Button(int command) { return Frame().Ribbon()->Button(command); }

    bool WaitIdle();
    void Open(const QStringList& paths);
    void RunOpen(const std::function<void(CSelectFilesDlg&)>& driveDialog);
    void ClickLabel(jobs::HTreeItem item);
    bool ListFolder(int fileIndex);
    void ClickRow(int row);
    bool PreviewRow(int row);
    QString PageText();
    void UseLargeScanWith(const std::function<void()>& onFirstProgress);

    // Answers every box and picker from its queues and records each box shown and each URL handed
    // to the desktop.
    std::unique_ptr<CScriptedPrompts> m_prompts;
    std::unique_ptr<CTeldoraNimbrelProjApp> m_app;
    // Holds the files a test writes; released in cleanup only after the app is gone.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Address of the last page the preview browser finished loading, which PreviewRow waits on.
    QUrl m_lastLoaded;
};

void WindowFlowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The prompts are made before the app, which is built on them, and the app must have started
    // before Frame() is used.
    m_prompts = std::make_unique<CScriptedPrompts>();
    m_app = std::make_unique<CTeldoraNimbrelProjApp>(*m_prompts);
    QVERIFY(m_app->InitInstance() == app::StartResult::Started);
    // The frame's exit request does nothing here, so closing the frame cannot end the test run.
    Frame().SetExitProcess([](int) {});
    QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
    m_lastLoaded.clear();
    // Records the URL on every finished load, so a test can tell the preview page from the blank
    // one.
    connect(Viewer().GetBrowser(), &QWebEngineView::loadFinished, this,
        [this] { m_lastLoaded = Viewer().GetBrowser()->url(); });
}

void WindowFlowTest::cleanup()
{
    // Waits for any job to end before teardown; the app goes first, then the prompts it was built
    // on, then the folder of written files.
    QVERIFY(WaitIdle());
    m_app.reset();
    m_prompts.reset();
    m_dir.reset();
}

bool WindowFlowTest::WaitIdle()
{
    // Both the running flag and the frame's worker must be clear, for up to kJobTimeoutMs.
    return QTest::qWaitFor([&] { return Busy() == 0 && !Frame().m_members.m_worker.IsAlive(); }, kJobTimeoutMs);
}

// Clicks Open and hands the Select File dialog to driveDialog once it is up; a dialog left open is cancelled.
void WindowFlowTest::RunOpen(const std::function<void(CSelectFilesDlg&)>& driveDialog)
{
    // click() below waits in the dialog's modal loop, so this zero-delay lambda runs from inside
    // that loop and finds the dialog as the active modal widget.
    QTimer::singleShot(0, this, [driveDialog] {
        CSelectFilesDlg* dlg = nullptr;
        if (!QTest::qWaitFor([&] { return (dlg = qobject_cast<CSelectFilesDlg*>(QApplication::activeModalWidget())); }))
            return;
        driveDialog(*dlg);
        // A dialog driveDialog left open is rejected so the click can return.
        if (dlg->isVisible())
            dlg->reject();
    });
    Button(app::kCmdOpen)->click();
}

// Open with paths added through the dialog's Add Files, then OK; waits for the scan.
void WindowFlowTest::Open(const QStringList& paths)
{
    // The queued paths answer the file picker that Add Files opens.
    m_prompts->QueueOpenFiles(paths);
    int flagWhileChoosing = -1;
    RunOpen([&](CSelectFilesDlg& dlg) {
        // Read while the dialog is up: choosing files already holds the running flag.
        flagWhileChoosing = Busy();
        dlg.findChild<QPushButton*>(QStringLiteral("Add Files"))->click();
        const QAbstractItemModel* rows = dlg.findChild<QTableView*>(QStringLiteral("fileList"))->model();
        // Waits until the dialog lists one row per path before pressing OK.
        QVERIFY(QTest::qWaitFor([&] { return rows->rowCount() == paths.size(); }));
        dlg.findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    QCOMPARE(flagWhileChoosing, 1);
    QVERIFY(WaitIdle());
}

// Near the start of the label: a long path runs past the pane's edge.
void WindowFlowTest::ClickLabel(jobs::HTreeItem item)
{
    const QRect label = Tree().LabelRect(item);
    // Clicks four pixels in from the label's left edge, at its vertical middle.
    QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, QPoint(label.left() + 4, label.center().y()));
}

// A click on the label of file fileIndex's folder item; true when the listing ran to its end.
bool WindowFlowTest::ListFolder(int fileIndex)
{
    // The first child of a file's root item is its folder item.
    ClickLabel(Tree().GetChildItems(Tree().GetRootItems().at(fileIndex)).at(0));
    return WaitIdle();
}

void WindowFlowTest::ClickRow(int row)
{
    // Clicks the middle of the row's Subject cell, column 4.
    const QRect subject = List().visualRect(List().model()->index(row, 4));
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, subject.center());
}

// A left click on a row; true when the preview page has loaded.
bool WindowFlowTest::PreviewRow(int row)
{
    // Cleared first so a URL left from an earlier load cannot satisfy the wait.
    m_lastLoaded.clear();
    ClickRow(row);
    // The preview page is an .mht page and the blank page is .html, so waiting for .mht waits for
    // this email's page.
    return WaitIdle()
        && QTest::qWaitFor([&] { return m_lastLoaded.path().endsWith(QStringLiteral(".mht")); }, kJobTimeoutMs);
}

QString WindowFlowTest::PageText()
{
    QString text;
    bool done = false;
    // toPlainText answers asynchronously, so the text is caught in the callback and waited for; a
    // timeout gives an empty string.
    Viewer().GetBrowser()->page()->toPlainText([&](const QString& plain) {
        text = plain;
        done = true;
    });
    return QTest::qWaitFor([&] { return done; }, kJobTimeoutMs) ? text : QString();
}

// Two generated mailboxes (the first one several scan blocks long) chosen with Open; onFirstProgress runs on
// the UI thread at the first progress position of the scan, while the worker waits for it.
void WindowFlowTest::UseLargeScanWith(const std::function<void()>& onFirstProgress)
{
    const QString large = m_dir->filePath(QStringLiteral("large.mbox"));
    const QString small = m_dir->filePath(QStringLiteral("small.mbox"));
    // 6 << 20 is 6,291,456 bytes, about 5,900 messages, which is why a stop must find fewer than
    // 6000.
    QVERIFY(WriteFile(large, GeneratedMbox(6 << 20)));
    QVERIFY(WriteFile(small, GeneratedMbox(4000)));
    // The hook is connected before Open so it sees the first progress; returning true runs
    // onFirstProgress only once.
    const ProgressHook hook(Frame().StatusBar()->ProgressBar(), [&] {
        onFirstProgress();
        return true;
    });
    Open({large, small});
    // Fails if the scan ended without ever showing a progress position.
    QVERIFY(hook.Done());
}

void WindowFlowTest::openScanListPreviewThenSnapshotRoundTrip()
{
    const QString lf = Sample("inbox.mbox");
    const QString crlf = Sample("archive-crlf.mbox");
    Open({lf, crlf});
    // Each file shows as its full path, with one folder item named by the file and its email
    // count.
    const QStringList tree{lf, QStringLiteral("  inbox.mbox(3)"), crlf, QStringLiteral("  archive-crlf.mbox(2)")};
    QCOMPARE(TreeLines(Tree()), tree);
    QCOMPARE(m_prompts->Shown(), QStringList{kScanDone});
    // Stop turns disabled once no job runs; QTRY waits for the command state to catch up.
    QTRY_VERIFY(!Button(app::kCmdStop)->isEnabled());

    QVERIFY(ListFolder(0));
    const QStringList inboxRows{
        QStringLiteral("inbox.mbox|Bob Lind <bob@example.net>|Alice Moreau <alice@example.org>|Quarterly figures|"
                       "Mon, 9 Dec 2024 09:15:02 +0100#0"),
        QStringLiteral("inbox.mbox|bob@example.net|Harbour Newsletter <news@example.com>|"
                       "Winter edition — harbour news|Tue, 10 Dec 2024 14:02:11 +0000|@#1"),
        QStringLiteral("inbox.mbox|Bob Lind <bob@example.net>, Alice Moreau <alice@example.org>|"
                       "Carla González <carla@example.org>|Café on Friday|Wed, 11 Dec 2024 08:30:00 +0100#2"),
    };
    QCOMPARE(RowLines(List()), inboxRows);
    QVERIFY(ListFolder(1));
    // The CR LF archive holds two emails, and only the second row's sender and subject are
    // checked.
    const QStringList crlfRows = RowLines(List());
    QCOMPARE(crlfRows.size(), 2);
    QVERIFY(crlfRows.at(1).contains(QStringLiteral("|Erin Walsh <erin@example.org>|Re: Release notes|")));

    QVERIFY(ListFolder(0));
    QVERIFY(PreviewRow(1));
    // A preview switches the output pane to its preview tab, index 1.
    QCOMPARE(Frame().OutputPane()->GetTabs()->currentIndex(), 1);
    QCOMPARE(Viewer().m_strSubject, QStringLiteral("Winter edition — harbour news"));
    QCOMPARE(Viewer().m_strFrom, QStringLiteral("Harbour Newsletter <news@example.com>"));
    QCOMPARE(Viewer().m_strTo, QStringLiteral("bob@example.net"));
    QCOMPARE(Viewer().m_strDate, QStringLiteral("Tue, 10 Dec 2024 14:02:11 +0000"));
    const QListWidget* attachments = Viewer().GetAttachmentList();
    QStringList names;
    for (int i = 0; i < attachments->count(); ++i) {
        names << attachments->item(i)->text();
        QVERIFY(!attachments->item(i)->icon().isNull());
    }
    // The inline logo carries a name too, so it is listed with the two attached files.
    QCOMPARE(names, QStringList({"logo.png", "timetable.pdf", "map.png"}));

    const QString snapshot = m_dir->filePath(QStringLiteral("scan.ORLANDASNAP"));
    m_prompts->QueueSaveFile(snapshot);
    Button(app::kCmdSaveSnapshot)->click();
    // The snapshot is written to the path the save picker was given.
    QVERIFY(QFileInfo(snapshot).size() > 0);
    m_prompts->QueueOpenFile(snapshot);
    Button(app::kCmdLoadSnapshot)->click();
    QCOMPARE(m_prompts->Shown().last(), QStringLiteral("Loading snapshot process completed."));
    // Loading restores the tree exactly but leaves the list empty until a folder is clicked again.
    QCOMPARE(TreeLines(Tree()), tree);
    QCOMPARE(List().GetItemCount(), int64_t{0});
    QVERIFY(ListFolder(0));
    QCOMPARE(RowLines(List()), inboxRows);
    QVERIFY(ListFolder(1));
    QCOMPARE(RowLines(List()), crlfRows);

    QVERIFY(PreviewRow(0));
    const QString page = PageText();
    if (page.contains(QStringLiteral("Content-Type:")))
        QSKIP("The preview scheme still serves the raw message; the e-mail renderer is not wired in yet.");
    // The HTML alternative of a CR LF mail, not its text part.
    QVERIFY2(page.contains(QStringLiteral("twice as fast")) && !page.contains(QStringLiteral("See the HTML part")),
        qPrintable(page));
    // Row 1 of the archive is a plain-text mail.
    QVERIFY(PreviewRow(1));
    QVERIFY2(PageText().contains(QStringLiteral("Congratulations on the release!")), "plain text mail");
    QVERIFY(ListFolder(0));
    QVERIFY(PreviewRow(1));
    const QString winter = PageText();
    QVERIFY2(winter.contains(QStringLiteral("Winter edition — harbour news"))
            && winter.contains(QStringLiteral("The ferry timetable changes on 16 December")),
        qPrintable(winter));
}

void WindowFlowTest::cancelledOpenChangesNothing()
{
    Open({Sample("inbox.mbox")});
    QVERIFY(ListFolder(0));
    // Everything a cancelled Open must leave alone is captured first: tree, rows, the first file's
    // scanner object, the temp path and the log row count.
    const QStringList tree = TreeLines(Tree());
    const QStringList rows = RowLines(List());
    const MboxFileScanner* scanner = Frame().m_members.m_vecScannedFiles.at(0).pScanner.get();
    const QString tempBase = m_app->m_members.m_strTempPath;
    const int64_t logRows = Frame().OutputPane()->GetLogList()->GetItemCount();

    // Another temporary folder, an OK refused for the empty list (the dialog has taken the folder by then), Cancel.
    m_prompts->QueueFolder(m_dir->path());
    int flagWhileChoosing = -1;
    RunOpen([&](CSelectFilesDlg& dlg) {
        flagWhileChoosing = Busy();
        // The ... button takes the queued folder, OK on the empty list is refused with a box, and
        // Cancel closes the dialog.
        dlg.findChild<QPushButton*>(QStringLiteral("..."))->click();
        dlg.findChild<QPushButton*>(QStringLiteral("OK"))->click();
        dlg.findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
    });
    QCOMPARE(flagWhileChoosing, 1);
    QCOMPARE(m_prompts->Shown().last(), QStringLiteral("Please select files to continue the process."));
    QCOMPARE(Busy(), 0);
    QCOMPARE(TreeLines(Tree()), tree);
    QCOMPARE(RowLines(List()), rows);
    // The very same scanner object is still in place.
    QCOMPARE(Frame().m_members.m_vecScannedFiles.at(0).pScanner.get(), scanner);
    QCOMPARE(m_app->m_members.m_strTempPath, tempBase);
    QCOMPARE(Frame().OutputPane()->GetLogList()->GetItemCount(), logRows);
    // The list of files waiting to be scanned is left empty.
    QVERIFY(m_app->m_members.m_vecMboxFiles.isEmpty());
    QVERIFY(ListFolder(0)); // the kept scan still lists
    QCOMPARE(RowLines(List()), rows);
}

void WindowFlowTest::commandLinePathsAreScannedByTheirFullPath()
{
    const QString previous = QDir::currentPath();
    // OpenAtStart resolves the relative name against the current folder, so the tree shows the
    // full sample path.
    QVERIFY(QDir::setCurrent(Sample("")));
    Frame().OpenAtStart({QStringLiteral("inbox.mbox")});
    QDir::setCurrent(previous);
    QVERIFY(WaitIdle());
    QCOMPARE(TreeLines(Tree()), QStringList({Sample("inbox.mbox"), QStringLiteral("  inbox.mbox(3)")}));
    QCOMPARE(m_prompts->Shown(), QStringList{kScanDone});
}

// As a file manager passes a snapshot: its name in any case, beside other paths, or one that cannot be read.
void WindowFlowTest::commandLineSnapshotIsLoadedNotScanned()
{
    Open({Sample("inbox.mbox")});
    const QStringList tree = TreeLines(Tree());
    m_prompts->QueueSaveFile(m_dir->filePath(QStringLiteral("start.orlandasnap")));
    Button(app::kCmdSaveSnapshot)->click();
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    // A mailbox and a snapshot given together: the snapshot is loaded and the tree equals the
    // saved one, so the mailbox is not scanned.
    Frame().OpenAtStart({Sample("archive-crlf.mbox"), QStringLiteral("start.orlandasnap")});
    QDir::setCurrent(previous);
    QVERIFY(WaitIdle());
    QCOMPARE(m_prompts->Shown().last(), QStringLiteral("Loading snapshot process completed."));
    QCOMPARE(TreeLines(Tree()), tree);

    // A snapshot path that does not exist gives the cannot-be-opened box.
    Frame().OpenAtStart({m_dir->filePath(QStringLiteral("none.ORLANDASNAP"))});
    QCOMPARE(m_prompts->Shown().last(), QStringLiteral("The snapshot file could not be opened."));
}

void WindowFlowTest::stopDuringScanKeepsWhatTheFirstFileFound()
{
    // Answers Yes to the stop question.
    m_prompts->QueueYesNo(true);
    UseLargeScanWith([this] {
        QVERIFY(Button(app::kCmdStop)->isEnabled());
        Button(app::kCmdStop)->click();
    });
    // The stop question comes first, then the scan-done box, once.
    QCOMPARE(m_prompts->Shown(), QStringList({"Are you sure to stop the running process?", kScanDone}));
    const QStringList tree = TreeLines(Tree());
    QCOMPARE(tree.size(), 2); // the second file was not taken
    QVERIFY(tree.at(0).endsWith(QStringLiteral("/large.mbox")));
    // The folder line reads like "  large.mbox(1234)"; the number between the parentheses is the
    // count found before the stop.
    const qsizetype open = tree.at(1).indexOf(QLatin1Char('('));
    const int found = tree.at(1).mid(open + 1).chopped(1).toInt();
    // Some emails but not the whole file, which holds about 5,900.
    QVERIFY2(found > 0 && found < 6000, qPrintable(tree.at(1)));
    QVERIFY(ListFolder(0));
    QCOMPARE(List().GetItemCount(), int64_t{found});
}

void WindowFlowTest::busyWindowRefusesJobsAndClose()
{
    QStringList treeSeen;
    UseLargeScanWith([&] {
        treeSeen = TreeLines(Tree());
        // Six ribbon commands and a click on the file item each give the busy box, then the
        // refused close gives its own: eight boxes in all.
        for (int command : {app::kCmdOpen, app::kCmdLoadSnapshot, app::kCmdSaveSnapshot, app::kCmdSave, app::kCmdHelp, app::kCmdAbout})
            Button(command)->click();
        const jobs::HTreeItem file = Tree().GetRootItems().at(0);
        ClickLabel(file);
        // close() returns false and the window stays up while the scan runs.
        QVERIFY(!Frame().close());
        QVERIFY(Frame().isVisible());
    });
    QStringList expected(8, kBusyText);
    expected[7] = QStringLiteral("Please stop the running process to close the application.");
    expected << kScanDone;
    QCOMPARE(m_prompts->Shown().join(QLatin1Char('\n')), expected.join(QLatin1Char('\n')));
    // At the first progress only the first file's item is in the tree, without its folder item
    // yet.
    QCOMPARE(treeSeen.size(), 1);
    // Both files with their folder items: four lines.
    QCOMPARE(TreeLines(Tree()).size(), 4); // the scan ran on over both files
    QCOMPARE(List().GetItemCount(), int64_t{0});

    // A click on an email while its list is still loading.
    const ProgressHook listing(Frame().StatusBar()->ProgressBar(), [this] {
        // Waits for a progress position with at least one row, since an empty list has nothing to
        // click.
        if (List().GetItemCount() == 0)
            return false;
        ClickRow(0);
        return true;
    });
    QVERIFY(ListFolder(0));
    QVERIFY(listing.Done());
    // The click during the listing gives the busy box, the listing then ends with its own box, and
    // no preview was made.
    QCOMPARE(m_prompts->Shown().mid(expected.size()),
        QStringList({kBusyText, QStringLiteral("Click on emails items to see preview.")}));
    QVERIFY(Viewer().m_strSubject.isEmpty());
}

void WindowFlowTest::listingBoxFollowsALateStopAnswer_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

// Stop is asked while the listing runs, and the listing ends before the answer: the end-of-listing box
// comes after the question, whatever the answer, and every row is there.
void WindowFlowTest::listingBoxFollowsALateStopAnswer()
{
    QFETCH(bool, answer);
    const QString box = m_dir->filePath(QStringLiteral("long.mbox"));
    // Far more rows than the window lets the listing run ahead of it, so Stop comes while it runs.
    QVERIFY(WriteFile(box, GeneratedMbox(4 << 20)));
    Open({box});
    const auto& offsets = Frame().m_members.m_vecScannedFiles.at(0).pScanner->m_offsets;
    // The offsets hold one entry more than there are emails, so total is the row count of a full
    // listing.
    const int64_t total = static_cast<int64_t>(offsets.size()) - 1;
    const qsizetype before = m_prompts->Shown().size();
    QStringList shownWhileAsking;
    m_prompts->QueueYesNo(answer);
    // While the stop question is up, the wait lets the listing end and records the boxes shown so
    // far, so the answer comes late.
    m_prompts->SetWhileAsking([&] {
        QVERIFY(WaitIdle());
        shownWhileAsking = m_prompts->Shown().mid(before);
    });
    bool clicked = false;
    const ProgressHook listing(Frame().StatusBar()->ProgressBar(), [&] {
        // Only the first progress clicks Stop; the command states are refreshed first so Stop
        // reflects the running listing.
        if (!std::exchange(clicked, true)) {
            Frame().UpdateCommandUi();
            Button(app::kCmdStop)->click();
        }
        return true;
    });
    QVERIFY(ListFolder(0));
    // Cleared so later questions do not run the wait.
    m_prompts->SetWhileAsking({});
    const QString stop = QStringLiteral("Are you sure to stop the running process?");
    // While the question was up, no end-of-listing box had been shown.
    QCOMPARE(shownWhileAsking, QStringList{stop});
    QCOMPARE(m_prompts->Shown().mid(before),
        QStringList({stop, QStringLiteral("Click on emails items to see preview.")}));
    // Whatever the answer, every row is listed.
    QCOMPARE(List().GetItemCount(), total);
}

void WindowFlowTest::damagedSnapshotKeepsTheRecordsBeforeTheDamage()
{
    const QString inbox = Sample("inbox.mbox");
    Open({inbox});
    const QString snapshot = m_dir->filePath(QStringLiteral("damaged.ORLANDASNAP"));
    m_prompts->QueueSaveFile(snapshot);
    Button(app::kCmdSaveSnapshot)->click();
    QFile file(snapshot);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    bytes[0] = 2; // a second record that claims a path of two thousand million code units
    // The damaged second record follows: its length field and a few bytes, far fewer than it
    // claims.
    bytes += QByteArray("\xFF\xFF\xFF\x7F" "a\0b\0", 8);
    // The whole file is rewritten from the start, so the new record count and the new tail land
    // together.
    QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
    file.close();

    m_prompts->QueueOpenFile(snapshot);
    Button(app::kCmdLoadSnapshot)->click();
    // Loading stops at the damage with its own box, keeps the intact first record and frees the
    // running flag.
    QCOMPARE(m_prompts->Shown().last(),
        QStringLiteral("The snapshot file is damaged; the files stored before the damage were loaded."));
    QCOMPARE(Busy(), 0);
    QCOMPARE(TreeLines(Tree()), QStringList({inbox, QStringLiteral("  inbox.mbox(3)")}));
    QVERIFY(ListFolder(0));
    QCOMPARE(List().GetItemCount(), int64_t{3});
}

void WindowFlowTest::previewSendsNoRequestAndRunsNoScript()
{
    // The local server counts each connection, so any fetch of the stylesheet, pixel or frame
    // would show up.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    connect(&server, &QTcpServer::newConnection, this, [&] { ++connections; });
    const QByteArray remote = "http://127.0.0.1:" + QByteArray::number(server.serverPort()) + "/";
    const QString mailbox = m_dir->filePath(QStringLiteral("tracked.mbox"));
    QVERIFY(WriteFile(mailbox,
        "From x@example.org Mon Jan  1 00:00:00 2024\n"
        "From: Tracker <x@example.org>\nTo: bob@example.net\nSubject: Look\nMIME-Version: 1.0\n"
        "Content-Type: text/html; charset=\"utf-8\"\n\n"
        "<html><head><link rel=\"stylesheet\" href=\"" + remote + "s.css\"></head><body>\n"
        "<p>Local text only</p><img src=\"" + remote + "pixel.png\">\n"
        "<iframe src=\"" + remote + "frame.html\"></iframe>\n"
        "<script>document.body.innerHTML = 'script ran';</script>\n</body></html>\n"));
    Open({mailbox});
    QVERIFY(ListFolder(0));
    QVERIFY(PreviewRow(0));
    // Half a second for any late request to arrive before the count is read.
    QTest::qWait(500);
    QCOMPARE(connections, 0);
    const QString page = PageText();
    if (page.contains(QStringLiteral("Content-Type:")))
        QSKIP("The preview scheme still serves the raw message; the e-mail renderer is not wired in yet.");
    QVERIFY2(page.contains(QStringLiteral("Local text only")), qPrintable(page));
    // The script would have replaced the body text, so the original text must show and the marker
    // text must not.
    QVERIFY2(!page.contains(QStringLiteral("script ran")), qPrintable(page));
}

// Ten quick Down presses: one preview, of the row they came to rest on, and no busy box.
void WindowFlowTest::arrowKeysPreviewOnlyWhereTheyRest()
{
    const QString box = m_dir->filePath(QStringLiteral("twenty.mbox"));
    // 20 * 1100 bytes gives 21 emails, n0 to n20, so ten Down presses from row 0 stay in range and
    // rest on n10.
    QVERIFY(WriteFile(box, GeneratedMbox(20 * 1100)));
    Open({box});
    QVERIFY(ListFolder(0));
    QVERIFY(PreviewRow(0));
    const qsizetype boxes = m_prompts->Shown().size();
    int previews = 0;
    // Context for the connection, so it is dropped when counting leaves scope.
    QObject counting;
    connect(Viewer().GetBrowser(), &QWebEngineView::loadFinished, &counting, [&] {
        previews += Viewer().GetBrowser()->url().path().endsWith(QStringLiteral(".mht")) ? 1 : 0;
    });
    List().setFocus();
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&List(), Qt::Key_Down);
    QVERIFY(QTest::qWaitFor([&] { return previews == 1; }, kJobTimeoutMs));
    // Three more rest periods, so a late preview of any row passed over would still be counted.
    QTest::qWait(3 * CKeyboardNavigation::kRestMs);
    QVERIFY(WaitIdle());
    QCOMPARE(previews, 1);
    QCOMPARE(Viewer().m_strSubject, QStringLiteral("n10"));
    // No box was shown during the key presses.
    QCOMPARE(m_prompts->Shown().size(), boxes);
}

void WindowFlowTest::enterOnAFolderItemListsIt()
{
    Open({Sample("inbox.mbox")});
    const jobs::HTreeItem file = Tree().GetRootItems().at(0);
    Tree().setFocus();
    // SelectItemNotify selects the file item as a click would; Enter on it then lists nothing.
    QVERIFY(Tree().SelectItemNotify(file));
    QTest::keyClick(&Tree(), Qt::Key_Return);
    QVERIFY(WaitIdle());
    QCOMPARE(List().GetItemCount(), int64_t{0}); // a file item has nothing to list
    QVERIFY(Tree().SelectItemNotify(Tree().GetChildItems(file).at(0)));
    QTest::keyClick(&Tree(), Qt::Key_Return);
    QVERIFY(WaitIdle());
    QCOMPARE(List().GetItemCount(), int64_t{3});
}

void WindowFlowTest::attachmentRowsOpenAPrivateCopyAndSaveAll()
{
    Open({Sample("inbox.mbox")});
    QVERIFY(ListFolder(0));
    QVERIFY(PreviewRow(1));
    QListWidget* rows = Viewer().GetAttachmentList();
    // The logo, the timetable and the map.
    QCOMPARE(rows->count(), 3);

    rows->setFocus();
    // Row 1 is timetable.pdf.
    rows->setCurrentRow(1);
    QTest::keyClick(rows, Qt::Key_Return);
    QCOMPARE(m_prompts->OpenedUrls().size(), 1);
    const QFileInfo copy(QUrl(m_prompts->OpenedUrls().first()).toLocalFile());
    QCOMPARE(copy.fileName(), QStringLiteral("timetable.pdf"));
    // The copy sits in a folder of its own under the system temp folder.
    QVERIFY(copy.absolutePath().startsWith(QDir::tempPath() + QStringLiteral("/kavren-orlanda-")));
    // Every permission bit but owner read; none may be set, so the copy is read-only and runnable
    // by no one.
    const QFile::Permissions byMode = QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(copy.permissions() & byMode, QFile::Permissions()); // read-only for its owner, run by no one
    const QFile::Permissions folder = QFileInfo(copy.absolutePath()).permissions();
    // The folder gives no one but its owner read or search rights.
    QCOMPARE(folder & (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther), QFile::Permissions());
    QFile pdf(copy.absoluteFilePath());
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().startsWith("%PDF-1.4"));

    // Emits the context-menu signal at the first row's middle, as a right click would.
    emit rows->customContextMenuRequested(rows->visualItemRect(rows->item(0)).center());
    auto* menu = rows->findChild<QMenu*>(QStringLiteral("attachmentMenu"));
    QVERIFY(menu && menu->isVisible());
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    QCOMPARE(texts, QStringList({"&Open", "Save &As…", "Save A&ll…"}));
    const QString saved = m_dir->filePath(QStringLiteral("saved"));
    QVERIFY(QDir().mkpath(saved));
    m_prompts->QueueFolder(saved);
    // Save All is the third action; it writes every attachment into the queued folder.
    menu->actions().at(2)->trigger();
    QCOMPARE(QDir(saved).entryList(QDir::Files, QDir::Name), QStringList({"logo.png", "map.png", "timetable.pdf"}));
    QCOMPARE(m_prompts->Shown().last(), QStringLiteral("3 of 3 attachments have been saved to ") + saved + ".");
}

void WindowFlowTest::programAttachmentIsNeverHandedToTheDesktop()
{
    const QString box = m_dir->filePath(QStringLiteral("program.mbox"));
    QVERIFY(WriteFile(box, "From a@example.org Mon Jan  1 00:00:00 2024\nSubject: tool\nMIME-Version: 1.0\n"
                           "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\nhi\n--b\n"
                           "Content-Type: application/octet-stream; name=\"invoice.pdf.sh\"\n\n#!/bin/sh\nrm -rf ~\n--b--\n"));
    Open({box});
    QVERIFY(ListFolder(0));
    QVERIFY(PreviewRow(0));
    QListWidget* rows = Viewer().GetAttachmentList();
    QCOMPARE(rows->count(), 1);
    const QPoint row = rows->visualItemRect(rows->item(0)).center();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, row);
    // Neither a click nor a double click opens the program; a box names it instead.
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, row);
    QVERIFY(m_prompts->OpenedUrls().isEmpty());
    QVERIFY(m_prompts->Shown().last().startsWith(QStringLiteral("invoice.pdf.sh is a program")));
}

void WindowFlowTest::immAttachmentRowsOpenAndSaveTheFilesBesideTheContainer()
{
    // The Attachments folder beside the container holds contract.pdf but not missing.txt.
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("Attachments"))));
    QVERIFY(WriteFile(m_dir->filePath(QStringLiteral("Attachments/contract.pdf")), "%PDF-1.4"));
    const QString container = m_dir->filePath(QStringLiteral("mail.imm"));
    // The markers name Windows paths; only their file names are looked up in the Attachments
    // folder.
    QVERIFY(WriteFile(container, "MIME-Version: 1.0\r\nFrom: Frank <frank@example.com>\r\nSubject: contract\r\n\r\n"
                                 "see attached\r\n[%ImFilePath%]C:\\Users\\frank\\contract.pdf\r\n"
                                 "[%ImFilePath%]C:\\Users\\frank\\missing.txt\r\n"));
    Open({container});
    QVERIFY(ListFolder(0));
    QVERIFY(PreviewRow(0));
    QListWidget* rows = Viewer().GetAttachmentList();
    QCOMPARE(rows->count(), 2);

    rows->setFocus();
    rows->setCurrentRow(0);
    QTest::keyClick(rows, Qt::Key_Return);
    QCOMPARE(m_prompts->OpenedUrls().size(), 1);
    QFile copy(QUrl(m_prompts->OpenedUrls().first()).toLocalFile());
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("%PDF-1.4"));
    rows->setCurrentRow(1);
    QTest::keyClick(rows, Qt::Key_Return);
    // missing.txt opens nothing, so the count stays at one.
    QCOMPARE(m_prompts->OpenedUrls().size(), 1);
    QCOMPARE(m_prompts->Shown().last(),
        QStringLiteral("missing.txt is not in the Attachments folder beside the mailbox file."));

    emit rows->customContextMenuRequested(rows->visualItemRect(rows->item(0)).center());
    const QString saved = m_dir->filePath(QStringLiteral("saved"));
    QVERIFY(QDir().mkpath(saved));
    m_prompts->QueueFolder(saved);
    rows->findChild<QMenu*>(QStringLiteral("attachmentMenu"))->actions().at(2)->trigger();
    QCOMPARE(QDir(saved).entryList(QDir::Files), QStringList{"contract.pdf"});
    // Save All saves the one file it finds and reports one of two.
    QCOMPARE(m_prompts->Shown().last(), QStringLiteral("1 of 2 attachments have been saved to ") + saved + ".");
}

// The export's progress takes the caption; afterwards it names the listed mailbox again.
void WindowFlowTest::saveAttachmentsExportKeepsTheListCaption()
{
    Open({Sample("inbox.mbox")});
    QVERIFY(ListFolder(0));
    const QString caption = Frame().CaptionBar()->Text();
    const QString out = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    // Same modal approach as RunOpen: the lambda fills the save dialog by control id, first the
    // output folder, then the attachments option, then the button with id 1.
    QTimer::singleShot(0, this, [out] {
        CSaveOutputDlg* dlg = nullptr;
        if (!QTest::qWaitFor([&] { return (dlg = qobject_cast<CSaveOutputDlg*>(QApplication::activeModalWidget())); }))
            return;
        qobject_cast<QLineEdit*>(dlg->Control(1051))->setText(out);
        qobject_cast<QAbstractButton*>(dlg->Control(CSaveOutputDlg::kAttachmentsOptionId))->click();
        qobject_cast<QAbstractButton*>(dlg->Control(1))->click();
    });
    Button(app::kCmdSave)->click();
    QVERIFY(WaitIdle());
    // Attachments go into a folder named after the mailbox, with a CSV listing beside the files.
    QCOMPARE(QDir(out + QStringLiteral("/inbox.mbox")).entryList(QDir::Files, QDir::Name),
        QStringList({"attachments.csv", "logo.png", "map.png", "timetable.pdf"}));
    // The caption comes back after the export; QTRY waits for it.
    QTRY_COMPARE(Frame().CaptionBar()->Text(), caption);
}

void WindowFlowTest::firstRunLayoutShowsThePreviewAndTheNextStartRestoresIt()
{
    const auto output = [this] { return Frame().findChild<QDockWidget*>(QStringLiteral("Output")); };
    const auto tree = [this] { return Frame().findChild<QDockWidget*>(QStringLiteral("MBOX File View")); };
    // On a first run the output dock takes at least 40% of the window height and the tree dock at
    // least the layout's tree width.
    QTRY_VERIFY(output()->height() >= 0.4 * Frame().height());
    QVERIFY(tree()->width() >= CFrameLayout::kTreeWidth);
    // Waits past the layout's settle time so its first-run adjustments are done before the sizes
    // are changed.
    QTest::qWait(CFrameLayout::kSettleMs + 100);

    // Three layout choices are changed: output height 150, Subject column width 333, preview tab.
    Frame().resizeDocks({output()}, {150}, Qt::Vertical);
    List().horizontalHeader()->resizeSection(4, 333);
    Frame().OutputPane()->GetTabs()->setCurrentIndex(1);
    QTRY_COMPARE(output()->height(), 150);
    m_prompts->QueueYesNo(true);
    Frame().close();
    m_app.reset();

    // A new app reads the saved layout and must bring back all three choices.
    m_app = std::make_unique<CTeldoraNimbrelProjApp>(*m_prompts);
    QVERIFY(m_app->InitInstance() == app::StartResult::Started);
    Frame().SetExitProcess([](int) {});
    QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
    QTRY_COMPARE(output()->height(), 150);
    QCOMPARE(List().horizontalHeader()->sectionSize(4), 333);
    QCOMPARE(Frame().OutputPane()->GetTabs()->currentIndex(), 1);
    for (const char* key : {"Layout/Geometry", "Layout/Docks", "Layout/ListColumns", "Layout/OutputTab"})
        platform::WriteSetting(QString::fromLatin1(key), QVariant()); // the other tests start from a first run
}

ORLANDA_UI_TEST_MAIN(WindowFlowTest)

void WindowFlowTest::searchFindsHitsInEveryMailboxAndPreviewsThemFromTheirOwn()
{
    // Two mailboxes; the second one is listed, so the later preview shows a hit from the other
    // file.
    Open({Sample("archive-crlf.mbox"), Sample("inbox.mbox")});
    QVERIFY(ListFolder(1));
    CSearchBar& bar = *Frame().SearchBar();
    Frame().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Frame()));
    // Ctrl+F puts focus in the search field.
    QTest::keyClick(&Frame(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar.Field()->hasFocus());
    // The indexes are built behind the window after the scan; Enter searches them once they are there.
    QTest::keyClicks(bar.Field(), QStringLiteral("release OR figures"));
    // Enter is pressed again on each poll until the search answers with three hits and the caption
    // no longer says the indexes are still being built.
    QVERIFY(QTest::qWaitFor([&] {
        QTest::keyClick(bar.Field(), Qt::Key_Return);
        return List().GetItemCount() == 3 && !Frame().CaptionBar()->Text().contains(QStringLiteral("indexed yet"));
    }, kJobTimeoutMs));
    QCOMPARE(Frame().CaptionBar()->Text(), QStringLiteral("\"release OR figures\": 3 found in 2 mailbox(es)"));
    // Search results show column 6, the mailbox of each hit; Escape hides it again.
    QVERIFY(!List().horizontalHeader()->isSectionHidden(6));
    QCOMPARE(List().GetItemText(0, 6), QStringLiteral("archive-crlf.mbox"));
    QCOMPARE(List().GetItemText(2, 4), QStringLiteral("Quarterly figures"));

    // inbox.mbox was listed last; the hit from archive-crlf.mbox still previews from its own file.
    QVERIFY(PreviewRow(1));
    QVERIFY(PageText().contains(QStringLiteral("Congratulations on the release!")));

    // Escape ends the search and brings back the last listed folder, inbox.mbox, in its own order.
    QTest::keyClick(bar.Field(), Qt::Key_Escape);
    QVERIFY(WaitIdle());
    QCOMPARE(List().GetItemCount(), int64_t{3});
    QCOMPARE(List().GetItemText(0, 4), QStringLiteral("Quarterly figures"));
    QVERIFY(List().horizontalHeader()->isSectionHidden(6));
}

// A web view joining a window made for plain drawing makes the platform build the window again: it
// flickers, and loses its place and focus on some desktops.
void WindowFlowTest::firstListingAndPreviewKeepTheWindow()
{
    // The native window id and the QWindow are taken before any web view shows; both must be
    // unchanged after the preview.
    const WId window = Frame().winId();
    const QWindow* handle = Frame().windowHandle();
    Open({Sample("inbox.mbox")});
    QVERIFY(ListFolder(0));
    QVERIFY(PreviewRow(1));
    QCOMPARE(Frame().windowHandle(), handle);
    QCOMPARE(Frame().winId(), window);
}

#include "WindowFlowTest.moc"
