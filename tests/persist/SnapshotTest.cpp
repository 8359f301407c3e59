/*
 * Tests the snapshot feature, which saves the list of scanned mailboxes and their message offsets
 * to a binary file and later loads it back into the tree. Session gathers app state, frame state,
 * a recording UI and the job context that joins them; Scan runs a real scan on the worker and
 * waits for it. Little builds the expected little-endian fields, so the tests can fix the exact
 * file layout and then cut or corrupt it. The tests cover the written bytes, a save and load round
 * trip, flags that are derived again on load, damaged files, non-regular files and refused saves.
 */
#include "persist/SnapshotCommands.h"
#include "persist/SnapshotFile.h"
#include "scan/ScanJob.h"
#include "scan/ScannedFiles.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/TempFiles.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The recording UI keeps every call and output line, so the tests assert on the exact user-facing
// messages.
struct Session {
    CAppMembers app;
    CFrameMembers frame;
    RecordingFrame ui;
    jobs::JobContext ctx{app, frame, ui};

    explicit Session(const QString& tempBase) { app.m_strTempPath = tempBase; }

    // BeginOpenCommand must succeed before the paths are set. Join blocks until the worker has
    // filled m_vecScannedFiles, so callers can read the results at once.
    void Scan(const QStringList& paths)
    {
        ASSERT_TRUE(scan::BeginOpenCommand(ctx));
        app.m_vecMboxFiles = paths;
        scan::StartScanFiles(ctx);
        frame.m_worker.Join();
    }
    // Lists each top-level file item, each followed by its folder items indented by two spaces,
    // which is the shape the expected lists use.
    QStringList TreeTexts() const
    {
        QStringList texts;
        for (const jobs::HTreeItem file : ui.Children(jobs::kNoTreeItem)) {
            texts << ui.Item(file).text;
            for (const jobs::HTreeItem folder : ui.Children(file))
                texts << "  " + ui.Item(folder).text;
        }
        return texts;
    }
};

// Keeps the low size bytes of value, least significant first; Little(812, 8) gives 2C 03 and six
// zero bytes.
QByteArray Little(uint64_t value, int size)
{
    QByteArray out;
    for (int i = 0; i < size; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, which then fails any byte comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SnapshotFile, WritesTheExactBytes)
{
    TempFiles files;
    std::vector<ScannedFileEntry> entries;
    entries.push_back({std::make_unique<MboxFileScanner>(), QStringLiteral("/m/a.mbox"), false, false});
    entries[0].pScanner->m_offsets = {0, 812, 944};
    const QString out = files.Path("one.ORLANDASNAP");
    ASSERT_TRUE(persist::WriteSnapshot(out, entries));

    // Layout: record count (4 bytes), path length in characters (4 bytes), the path as UTF-16LE,
    // two flag bytes, offset count (8 bytes), then each offset as 8 bytes.
    QByteArray expected = Little(1, 4) + Little(9, 4);
    for (const char c : QByteArray("/m/a.mbox"))
        expected += Little(uint8_t(c), 2);
    expected += Little(0, 1) + Little(0, 1) + Little(3, 8) + Little(0, 8) + Little(812, 8) + Little(944, 8);
    EXPECT_EQ(ReadAll(out), expected);
}

TEST(Snapshot, SaveThenLoadGivesTheSameEntriesAndTree)
{
    TempFiles files;
    // The name has non-ASCII characters so the path must survive the UTF-16 round trip; the two
    // "From " lines make two messages.
    const QString inbox = files.WriteFile(QString::fromUtf8("mail/inbox-ä€"), "From a\nx\nFrom b\ny\n");
    const QString imm = files.WriteFile("mail/box.imm", "MIME-Version: 1.0\nTo: a\n\nx\nMIME-Version: 1.0\nTo: b\n");
    const QString gone = files.WriteFile("mail/gone", "From a\n");
    Session saved(files.Folder());
    saved.Scan({inbox, imm, gone});
    // After one offset is dropped the inbox shows one message instead of two, and the load must
    // give back that smaller list exactly.
    saved.frame.m_vecScannedFiles[0].pScanner->m_offsets.pop_back(); // as a stopped scan leaves it
    const QString snapshot = files.Path("s.ORLANDASNAP");
    saved.ui.QueueChosenFile(snapshot);
    ASSERT_EQ(persist::OnSaveSnapshot(saved.ctx), persist::SnapshotOutcome::Done);
    EXPECT_EQ(saved.ui.OutputLines().last().left(33), " file is saving for Snapshot.    ");
    EXPECT_FALSE(saved.app.g_bProcessRunning.IsRunning());
    // The file is removed before loading; its entry still loads, but it gets no folder item in the
    // tree.
    QFile::remove(gone);

    Session loaded(files.Folder());
    loaded.ui.QueueChosenFile(snapshot);
    ASSERT_EQ(persist::OnLoadSnapshot(loaded.ctx), persist::SnapshotOutcome::Done);
    ASSERT_EQ(loaded.frame.m_vecScannedFiles.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const ScannedFileEntry& a = saved.frame.m_vecScannedFiles[i];
        const ScannedFileEntry& b = loaded.frame.m_vecScannedFiles[i];
        EXPECT_EQ(a.strPath, b.strPath);
        EXPECT_EQ(a.bIsImm, b.bIsImm);
        EXPECT_EQ(a.pScanner->m_offsets, b.pScanner->m_offsets);
    }
    // Counts in parentheses come from the stored offsets, not from a new scan: the inbox shows 1
    // because of the pop above.
    EXPECT_EQ(loaded.TreeTexts(), QStringList({inbox, QString::fromUtf8("  inbox-ä€(1)"), imm, "  box.imm(2)", gone}));
    EXPECT_EQ(loaded.ui.Item(loaded.ui.Children(jobs::kNoTreeItem)[0]).image, 0);
    EXPECT_EQ(loaded.ui.OutputLines(), QStringList({"Loading Snapshot. ", "Loading snapshot process completed."}));
    EXPECT_EQ(loaded.ui.Calls().last(), "MessageBox Loading snapshot process completed.");
    EXPECT_TRUE(loaded.ui.Calls().contains("NavigatePreview " + loaded.frame.m_strPreviewFile));
    EXPECT_TRUE(loaded.frame.m_strPreviewFile.endsWith(".html"));
    // The last entry loaded becomes the current file.
    EXPECT_EQ(loaded.app.m_strCurrentFile, gone);
    EXPECT_EQ(loaded.frame.m_nFileCount, 3);
}

TEST(Snapshot, StoredFlagsAreDerivedAgainAndAnEmptySnapshotLoads)
{
    TempFiles files;
    const QString box = files.WriteFile("box", "From a\n");
    // The record is built by hand with both flag bytes set to 1, two offsets (0 and 7), and the
    // path taken from QString's UTF-16 storage.
    const QByteArray record = Little(uint64_t(box.size()), 4)
        + QByteArray(reinterpret_cast<const char*>(box.utf16()), box.size() * 2) + Little(1, 1) + Little(1, 1)
        + Little(2, 8) + Little(0, 8) + Little(7, 8);
    // The second case is a snapshot with zero records; it must still finish with Done and an empty
    // tree.
    for (const auto& [bytes, tree] : std::vector<std::pair<QByteArray, QStringList>>{
             {Little(1, 4) + record, {box, "  box(1)"}}, {Little(0, 4), {}}}) {
        Session session(files.Folder());
        session.ui.QueueChosenFile(files.WriteFile("s", bytes));
        EXPECT_EQ(persist::OnLoadSnapshot(session.ctx), persist::SnapshotOutcome::Done);
        EXPECT_EQ(session.TreeTexts(), tree);
        // Stored flags are not trusted: for a plain mbox the loader derives them again as false,
        // even though 1 was written.
        EXPECT_TRUE(std::none_of(session.frame.m_vecScannedFiles.begin(), session.frame.m_vecScannedFiles.end(),
                                 [](const ScannedFileEntry& e) { return e.bIsImm || e.bHasAttachments; }));
        EXPECT_EQ(session.ui.Calls().last(), "MessageBox Loading snapshot process completed.");
    }
}

TEST(Snapshot, DamagedFilesKeepTheRecordsBeforeTheDamage)
{
    TempFiles files;
    std::vector<ScannedFileEntry> entries;
    for (const char* path : {"/a", "/bb"}) {
        entries.push_back({std::make_unique<MboxFileScanner>(), QString::fromLatin1(path), false, false});
        entries.back().pScanner->m_offsets = {0, 5, 9};
    }
    const QString full = files.Path("full");
    ASSERT_TRUE(persist::WriteSnapshot(full, entries));
    const QByteArray bytes = ReadAll(full);
    // 4 (count) + 4 (length) + 4 ("/a" in UTF-16) + 10 (flags and offset count) + 24 (three
    // offsets) = 46 bytes.
    const qsizetype firstRecordEnd = 4 + 4 + 4 + 10 + 24;

    const QString damaged = "MessageBox The snapshot file is damaged; the files stored before the damage were loaded.";
    // Every cut of the file shorter than its full length must be reported as damaged.
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        Session session(files.Folder());
        session.ui.QueueChosenFile(files.WriteFile("cut", bytes.left(size)));
        EXPECT_EQ(persist::OnLoadSnapshot(session.ctx), persist::SnapshotOutcome::Damaged) << size;
        // A cut before byte 46 leaves no complete record; any later cut keeps exactly the first
        // record, because the second one is incomplete.
        EXPECT_EQ(session.frame.m_vecScannedFiles.size(), size < firstRecordEnd ? 0u : 1u) << size;
        EXPECT_EQ(session.ui.Calls().last(), damaged);
        EXPECT_FALSE(session.app.g_bProcessRunning.IsRunning());
    }

    // Cases: a record count larger than the records that follow, which still keeps both; a path
    // length past the end of the file; and two offset counts. 2^61 × 8 bytes wraps to zero in 64
    // bits, and all ones is the largest value. The last three must drop the first record.
    const QByteArray huge[] = {
        Little(0xFFFFFFFF, 4) + bytes.mid(4),                                 // more records than stored
        bytes.left(4) + Little(0x7FFFFFFF, 4) + bytes.mid(8),                 // path longer than the file
        bytes.left(firstRecordEnd - 32) + Little(uint64_t(1) << 61, 8) + bytes.mid(firstRecordEnd - 24),
        bytes.left(firstRecordEnd - 32) + Little(~uint64_t(0), 8) + bytes.mid(firstRecordEnd - 24),
    };
    const size_t kept[] = {2, 0, 0, 0};
    for (size_t i = 0; i < std::size(huge); ++i) {
        Session session(files.Folder());
        session.ui.QueueChosenFile(files.WriteFile("huge", huge[i]));
        EXPECT_EQ(persist::OnLoadSnapshot(session.ctx), persist::SnapshotOutcome::Damaged) << i;
        EXPECT_EQ(session.frame.m_vecScannedFiles.size(), kept[i]) << i;
    }
}

TEST(SnapshotFile, OnlyARegularFileOpens)
{
    TempFiles files;
    const QString pipe = files.Path("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    persist::SnapshotReader reader;
    EXPECT_FALSE(reader.Open(pipe)); // must not wait for a writer
    EXPECT_FALSE(reader.Open(files.Folder()));
}

TEST(Snapshot, SaveIsRefusedOrReportsAFileItCannotWrite)
{
    TempFiles files;
    Session session(files.Folder());
    // Nothing has been scanned yet, so saving is refused before any chooser opens.
    EXPECT_EQ(persist::OnSaveSnapshot(session.ctx), persist::SnapshotOutcome::NotRun);
    EXPECT_EQ(session.ui.Calls().last(), "MessageBox Please select file to recover data.");

    session.Scan({files.WriteFile("box", "From a\n")});
    // Holding the running-process flag makes both save and load refuse, with the same message.
    ASSERT_TRUE(session.app.g_bProcessRunning.TryAcquire());
    EXPECT_EQ(persist::OnSaveSnapshot(session.ctx), persist::SnapshotOutcome::NotRun);
    EXPECT_EQ(persist::OnLoadSnapshot(session.ctx), persist::SnapshotOutcome::NotRun);
    EXPECT_EQ(session.ui.Calls().last(), "MessageBox Please stop the running process to continue the process.");
    session.app.g_bProcessRunning.Release();

    // No file is queued, so the chooser returns nothing, and the wait cursor must be reset.
    EXPECT_EQ(persist::OnSaveSnapshot(session.ctx), persist::SnapshotOutcome::NotRun); // chooser cancelled
    EXPECT_EQ(session.ui.Calls().last(), "SetWaitCursor 0");

    const QString existing = files.WriteFile("keep.ORLANDASNAP", "old snapshot");
    session.ui.QueueChosenFile(files.Path("no-such-folder/s.ORLANDASNAP"));
    // The parent folder is missing, so writing fails, and the process flag must still be released.
    EXPECT_EQ(persist::OnSaveSnapshot(session.ctx), persist::SnapshotOutcome::FileFailed);
    EXPECT_EQ(session.ui.Calls().last(), "MessageBox The snapshot file could not be written.");
    EXPECT_FALSE(session.app.g_bProcessRunning.IsRunning());
    session.ui.QueueChosenFile(existing);
    EXPECT_EQ(persist::OnSaveSnapshot(session.ctx), persist::SnapshotOutcome::Done);
    // An existing file is overwritten: it now starts with the record count 1 instead of the old
    // text.
    EXPECT_EQ(ReadAll(existing).left(4), Little(1, 4));
}

} // namespace
