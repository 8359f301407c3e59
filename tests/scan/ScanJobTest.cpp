/*
 * Runs the scan job end to end. A Job fixture ties application and frame state to a RecordingFrame
 * through a JobContext. Run claims the open command, hands over the file list and temp folder,
 * starts the worker and joins it. Tests then read the recorded UI calls, the tree held by the
 * RecordingFrame and the scanned-file entries on the frame. The cases cover one file's log and
 * tree, a file cut short, a stop mid-job, the file kinds, non-UTF-8 paths, refusal of a second
 * open and the status time format.
 */
#include "scan/ScanJob.h"
#include "scan/ScannedFiles.h"
#include "jobs/StatusTime.h"
#include "platform/NativePath.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <future>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Expected as both the last log line and the completion message box.
const QString kDone = "Scanning process completed for selected file, click on folder to see recovered email items.";

// ctx holds references to app, frame and ui, so those members are declared before it and outlive
// it.
struct Job {
    CAppMembers app;
    CFrameMembers frame;
    RecordingFrame ui;
    jobs::JobContext ctx{app, frame, ui};
    TempFiles files;

    // BeginOpenCommand must succeed before the files are handed over; the Join makes the job's
    // results complete before the test reads them.
    void Run(const QStringList& paths)
    {
        ASSERT_TRUE(scan::BeginOpenCommand(ctx));
        app.m_vecMboxFiles = paths;
        app.m_strTempPath = files.Folder();
        scan::StartScanFiles(ctx);
        frame.m_worker.Join();
    }
    // Top-level tree items are the files in the order given, and their children are folders.
    RecordingFrame::TreeItem FileItem(size_t i) const { return ui.Item(ui.Children(jobs::kNoTreeItem).at(i)); }
    std::vector<jobs::HTreeItem> FolderItems(size_t i) const { return ui.Children(ui.Children(jobs::kNoTreeItem).at(i)); }
};

// Three "From " lines break at 8 and 17 in a 27-byte file, giving the offsets {0, 8, 17, 27} and a
// folder count of 3.
TEST(ScanJob, OneFileRunLogsTreeAndEntry)
{
    Job job;
    const QString path = job.files.WriteFile("inbox", "From a\nx\nFrom b\ny\nFrom c\nz\n");
    job.Run({path});

    const QStringList lines = job.ui.OutputLines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(QRegularExpression(R"(^Kavren MBOX to PST Conversion process starts\.  )"
                                   R"([A-Z][a-z]{2}-\d\d-\d{4}\(\d\d-\d\d-\d\d-(AM|PM)\)$)")
                    .match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_EQ(lines.mid(1), QStringList({path + " File is selected for conversion....", "Processing File: " + path,
                                         "Total number of emails found: (3)", kDone}));
    EXPECT_EQ(job.ui.Calls().last(), "MessageBox " + kDone);
    EXPECT_TRUE(job.ui.Calls().contains("SetCaptionText " + path));

    const auto file = job.FileItem(0);
    EXPECT_EQ(file.text, path);
    EXPECT_EQ(file.image, 1);
    EXPECT_EQ(file.data, 1);
    EXPECT_TRUE(file.checked && file.expanded);
    ASSERT_EQ(job.FolderItems(0).size(), 1u);
    const auto folder = job.ui.Item(job.FolderItems(0)[0]);
    EXPECT_EQ(folder.text, "inbox(3)");
    EXPECT_EQ(folder.image, 0);
    EXPECT_EQ(folder.data, 1);
    EXPECT_TRUE(folder.checked);

    ASSERT_EQ(job.frame.m_vecScannedFiles.size(), 1u);
    EXPECT_EQ(job.frame.m_vecScannedFiles[0].pScanner->m_offsets, MessageOffsetTable({0, 8, 17, 27}));
    // After the job the running flag is cleared and the file list consumed, while the current file
    // stays set.
    EXPECT_FALSE(job.app.g_bProcessRunning.IsRunning());
    EXPECT_TRUE(job.app.m_vecMboxFiles.isEmpty());
    EXPECT_EQ(job.app.m_strCurrentFile, path);
}

// A mailbox of several read blocks, so that the scan is still running when its bar first moves.
QByteArray BigMailbox()
{
    QByteArray big;
    for (int i = 0; i < 60000; ++i)
        big += "From someone\nSubject: s\n\nbody line\n";
    return big;
}

TEST(ScanJob, AFileCutShortDuringItsScanIsReported)
{
    Job job;
    const QString path = job.files.WriteFile("big", BigMailbox());
    // The file is cut to 100 bytes from inside the first progress move, while the scan is running.
    job.ui.onCall = [&](const QString& call) {
        if (call == "ProgressPos 1")
            QFile::resize(path, 100);
    };
    job.Run({path});
    EXPECT_TRUE(job.ui.OutputLines().contains(path + " changed or could not be read completely during the scan."));
}

TEST(ScanJob, StopDuringTheFirstOfTwoFilesKeepsItsMessagesAndSkipsTheSecond)
{
    Job job;
    const QByteArray big = BigMailbox();
    const QString first = job.files.WriteFile("big", big);
    const QString second = job.files.WriteFile("small", "From a\n");
    // Answers yes to the stop confirmation. OnStopCommand is called from inside the progress
    // callback, and the stopped flag makes it run only once.
    job.ui.QueueAnswer(true);
    bool stopped = false;
    job.ui.onCall = [&](const QString& call) {
        if (call == "ProgressPos 1" && !stopped) {
            stopped = true;
            scan::OnStopCommand(job.ctx);
        }
    };
    job.Run({first, second});

    EXPECT_EQ(job.ui.CallsStartingWith("AskYesNo "), QStringList{"AskYesNo Are you sure to stop the running process?"});
    ASSERT_EQ(job.frame.m_vecScannedFiles.size(), 1u);
    const MessageOffsetTable& offsets = job.frame.m_vecScannedFiles[0].pScanner->m_offsets;
    ASSERT_GT(offsets.size(), 1u);
    // The first file keeps a partial table whose last entry is below its size, and its folder
    // count is the entries minus one.
    EXPECT_LT(offsets.back(), uint64_t(big.size()));
    EXPECT_EQ(job.ui.Item(job.FolderItems(0).at(0)).text, QStringLiteral("big(%1)").arg(offsets.size() - 1));
    // The second file never reaches the tree, yet the completion line and box still appear.
    EXPECT_EQ(job.ui.Children(jobs::kNoTreeItem).size(), 1u);
    EXPECT_EQ(job.ui.OutputLines().last(), kDone);
    EXPECT_EQ(job.ui.Calls().last(), "MessageBox " + kDone);
}

TEST(ScanJob, ClassifiesFilesAndKeepsOnesThatCannotBeOpened)
{
    Job job;
    const QString missing = job.files.Path("gone.mbox");
    const QString imm = job.files.WriteFile("box/a.imm", "MIME-Version: 1.0\nTo: a\n\nx\nMIME-Version: 1.0\nTo: b\n");
    QDir().mkpath(job.files.Path("box/Attachments"));
    const QString plainImm = job.files.WriteFile("b.imm", "MIME-Version: 1.0\nTo: a\n");
    const QString upper = job.files.WriteFile("c.IMM", "From a\nFrom b\n");
    // The missing file still gets an entry with an empty table, but it has no folder and no
    // "Processing File" line. a.imm sits beside an Attachments folder and b.imm does not. c.IMM is
    // not marked as imm and is scanned by "From " lines, giving 2.
    job.Run({missing, imm, plainImm, upper});

    EXPECT_TRUE(job.FolderItems(0).empty());
    EXPECT_FALSE(job.ui.OutputLines().contains("Processing File: " + missing));
    const auto& entries = job.frame.m_vecScannedFiles;
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(entries[0].pScanner->m_offsets.empty());
    EXPECT_TRUE(entries[1].bIsImm && entries[1].bHasAttachments);
    EXPECT_EQ(entries[1].pScanner->m_strAttachmentsFolder, job.files.Path("box/Attachments/"));
    EXPECT_EQ(job.ui.Item(job.FolderItems(1).at(0)).text, "a.imm(2)");
    EXPECT_TRUE(entries[2].bIsImm && !entries[2].bHasAttachments);
    EXPECT_FALSE(entries[3].bIsImm);
    EXPECT_EQ(job.ui.Item(job.FolderItems(3).at(0)).text, "c.IMM(2)");
    // Item data for the fourth file is 4, matching 1 for the first file in the one-file test.
    EXPECT_EQ(job.FileItem(3).data, 4);
}

// The Attachments folder is looked for beside the file's own bytes, not beside a name with U+FFFD in it.
TEST(ScanJob, FindsAttachmentsBesideAnImmWhoseFolderNameIsNotUtf8)
{
    Job job;
    // The folder name holds a byte that is not valid UTF-8. The file is created with open() on the
    // native path so those exact bytes are used.
    const QByteArray folder = QFile::encodeName(job.files.Folder()) + "/caf\xe9";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    ASSERT_EQ(::mkdir((folder + "/Attachments").constData(), 0700), 0);
    const QString imm = platform::PathFromNative(folder + "/old\xe9.imm");
    const int fd = ::open(platform::NativePath(imm).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    const QByteArray bytes = "MIME-Version: 1.0\nTo: a\n";
    ASSERT_EQ(::write(fd, bytes.constData(), bytes.size()), ssize_t(bytes.size()));
    ::close(fd);
    job.Run({imm});

    const auto& entries = job.frame.m_vecScannedFiles;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].bIsImm && entries[0].bHasAttachments);
    // The attachments folder maps back to the original bytes, while the tree label below shows
    // U+FFFD in place of the byte.
    EXPECT_EQ(platform::NativePath(entries[0].pScanner->m_strAttachmentsFolder), folder + "/Attachments/");
    EXPECT_EQ(job.ui.Item(job.FolderItems(0).at(0)).text, QString::fromUtf8("old\uFFFD.imm(1)"));
}

TEST(ScanJob, OpenIsRefusedWhileAJobRunsOrItsWorkerIsFinishing)
{
    Job job;
    const QString path = job.files.WriteFile("inbox", "From a\n");
    job.Run({path});
    const QString refusal = "MessageBox Please stop the running process to continue the process.";

    // Holding the flag stands for a running job, so the open is refused with a message.
    ASSERT_TRUE(job.app.g_bProcessRunning.TryAcquire());
    EXPECT_FALSE(scan::BeginOpenCommand(job.ctx));
    EXPECT_EQ(job.ui.Calls().last(), refusal);
    job.app.g_bProcessRunning.Release();

    // Begin followed by Cancel releases the flag and leaves the earlier entry in place.
    ASSERT_TRUE(scan::BeginOpenCommand(job.ctx));
    scan::CancelOpenCommand(job.ctx);
    EXPECT_FALSE(job.app.g_bProcessRunning.IsRunning());
    EXPECT_EQ(job.frame.m_vecScannedFiles.size(), 1u);

    // The worker is held in its completion box with the flag already cleared.
    std::promise<void> release;
    std::promise<void> holding;
    // holding tells the test that the worker has reached the completion box; release lets it go
    // on.
    job.ui.onCall = [&](const QString& call) {
        if (call == "MessageBox " + kDone) {
            holding.set_value();
            release.get_future().wait();
        }
    };
    ASSERT_TRUE(scan::BeginOpenCommand(job.ctx));
    job.app.m_vecMboxFiles = {path};
    scan::StartScanFiles(job.ctx);
    holding.get_future().wait();
    EXPECT_FALSE(job.app.g_bProcessRunning.IsRunning());
    // The flag is already clear, but an open is still refused until the worker is joined.
    EXPECT_FALSE(scan::BeginOpenCommand(job.ctx));
    release.set_value();
    job.frame.m_worker.Join();
    EXPECT_EQ(job.frame.m_vecScannedFiles.size(), 1u);
    EXPECT_TRUE(scan::BeginOpenCommand(job.ctx));
}

TEST(ScanJob, StopWithoutARunningJobAsksNothing)
{
    Job job;
    scan::OnStopCommand(job.ctx);
    EXPECT_TRUE(job.ui.Calls().isEmpty());
}

TEST(StatusTime, FormatsTwelveHourTimeWithEnglishMonth)
{
    // 13:05:33 becomes a twelve-hour 01-05-33-PM, with the month written as a three-letter English
    // name.
    EXPECT_EQ(jobs::StatusTimeText(QDateTime(QDate(2024, 12, 9), QTime(13, 5, 33))), "Dec-09-2024(01-05-33-PM)");
}

} // namespace
