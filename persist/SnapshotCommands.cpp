/*
 * Carries out the Save Snapshot and Load Snapshot commands on the shared job context. Each command
 * first refuses while another job runs. It then takes the g_bProcessRunning flag with TryAcquire
 * and gives it back with Release on every exit after that. Saving hands the frame's scanned-file
 * list to WriteSnapshot. Loading clears the current scan, then pulls records from a SnapshotReader
 * one at a time and rebuilds the tree and scanner list for each, until the reader reports the end
 * or damage.
 */
#include "persist/SnapshotCommands.h"

#include "display/BlankPreviewPage.h"
#include "persist/SnapshotFile.h"
#include "jobs/JobTempFolder.h"
#include "jobs/ProcessGuard.h"
#include "scan/ScannedFiles.h"
#include "jobs/StatusTime.h"

namespace persist {

namespace {

// Image index given to each file item that is inserted while a snapshot loads.
constexpr int kLoadedFileImage = 0;

// Clears the count, tree, list and preview so the snapshot replaces the scan instead of adding to
// it; the preview is pointed at a fresh blank page in the job's temp folder.
void ResetScanResult(jobs::JobContext& ctx)
{
    ctx.frame.m_nFileCount = 0;
    ctx.ui.TreeDeleteAllItems();
    ctx.ui.ListDeleteAll();
    ctx.ui.ClearPreview();
    ctx.frame.m_strPreviewFile = display::CreateBlankPreviewPage(jobs::JobTempFolder(ctx));
    ctx.ui.NavigatePreview(ctx.frame.m_strPreviewFile);
    ctx.ui.ShowPane(jobs::kLogViewerTab);
    scan::DiscardScannedFiles(ctx.frame);
}

// The stored flags are derived again from the path; the offsets are taken as they are.
void AddRecord(jobs::JobContext& ctx, SnapshotRecord& record)
{
    ctx.app.m_strCurrentFile = record.strPath;
    ++ctx.frame.m_nFileCount;
    const jobs::HTreeItem fileItem = scan::InsertFileItem(ctx, record.strPath, kLoadedFileImage);
    MboxFileScanner& scanner = scan::AddScannedFile(ctx, record.strPath);
    // The stored offsets are used without a rescan; the folder item with its message count appears
    // only when Open succeeds, so a file that is gone stays in the tree as a bare file item.
    scanner.m_offsets = std::move(record.offsets);
    if (scanner.Open(record.strPath))
        scan::InsertFolderItem(ctx, fileItem, record.strPath, scan::MessageCount(scanner.m_offsets));
}

SnapshotOutcome ReadRecords(jobs::JobContext& ctx, SnapshotReader& reader)
{
    // Each record is added as soon as it is read, so on damage the files before it stay loaded.
    for (;;) {
        // A fresh record on each pass, so nothing from the previous record carries over.
        SnapshotRecord record;
        switch (reader.Next(record)) {
        case SnapshotReader::Status::Record:
            AddRecord(ctx, record);
            break;
        case SnapshotReader::Status::End:
            return SnapshotOutcome::Done;
        case SnapshotReader::Status::Damaged:
            return SnapshotOutcome::Damaged;
        }
    }
}

// Reports the result both in the log pane and in a message box.
void Finish(jobs::JobContext& ctx, const QString& message)
{
    ctx.ui.OutputLine(message);
    ctx.ui.MessageBox(message);
}

} // namespace

SnapshotOutcome OnSaveSnapshot(jobs::JobContext& ctx)
{
    // Returns NotRun without touching the flag while another job runs.
    if (jobs::RefuseWhileRunning(ctx))
        return SnapshotOutcome::NotRun;
    if (!ctx.ui.TreeHasItems()) {
        ctx.ui.MessageBox(QStringLiteral("Please select file to recover data."));
        return SnapshotOutcome::NotRun;
    }
    // The wait cursor covers the chooser too, and every early return below turns it off again.
    ctx.ui.SetWaitCursor(true);
    const QString path = ctx.ui.ChooseSnapshotToSave();
    // A cancelled chooser gives an empty path, and a failed TryAcquire means another job took the
    // flag meanwhile; in either case nothing is written.
    if (path.isEmpty() || !ctx.app.g_bProcessRunning.TryAcquire()) {
        ctx.ui.SetWaitCursor(false);
        return SnapshotOutcome::NotRun;
    }
    ctx.ui.ShowPane(jobs::kLogViewerTab);
    ctx.ui.OutputLine(QStringLiteral(" file is saving for Snapshot.    ") + jobs::StatusTimeText());
    const bool written = WriteSnapshot(path, ctx.frame.m_vecScannedFiles);
    // The flag is released before any message box, so the box does not hold it.
    ctx.app.g_bProcessRunning.Release();
    ctx.ui.SetWaitCursor(false);
    if (written)
        return SnapshotOutcome::Done;
    ctx.ui.MessageBox(QStringLiteral("The snapshot file could not be written."));
    return SnapshotOutcome::FileFailed;
}

SnapshotOutcome OnLoadSnapshot(jobs::JobContext& ctx)
{
    if (jobs::RefuseWhileRunning(ctx))
        return SnapshotOutcome::NotRun;
    // An empty path from a cancelled chooser passes through and becomes NotRun in
    // LoadSnapshotFile.
    return LoadSnapshotFile(ctx, ctx.ui.ChooseSnapshotToLoad());
}

SnapshotOutcome LoadSnapshotFile(jobs::JobContext& ctx, const QString& path)
{
    if (path.isEmpty() || !ctx.app.g_bProcessRunning.TryAcquire())
        return SnapshotOutcome::NotRun;
    // The scan is cleared before the file is opened, so a file that then fails to open leaves an
    // empty result.
    ResetScanResult(ctx);
    SnapshotReader reader;
    if (!reader.Open(path)) {
        ctx.app.g_bProcessRunning.Release();
        return SnapshotOutcome::FileFailed;
    }
    ctx.ui.OutputLine(QStringLiteral("Loading Snapshot. "));
    const SnapshotOutcome outcome = ReadRecords(ctx, reader);
    ctx.ui.ShowProgressBar(false);
    ctx.app.g_bProcessRunning.Release();
    // Only Done and Damaged reach this point; FileFailed returns earlier without any message.
    Finish(ctx, outcome == SnapshotOutcome::Done
               ? QStringLiteral("Loading snapshot process completed.")
               : QStringLiteral("The snapshot file is damaged; the files stored before the damage were loaded."));
    return outcome;
}

} // namespace persist
