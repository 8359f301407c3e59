/*
 * Runs the Open command's scan job. PrepareScanFiles clears the window, the temp folder and the
 * previous scanners, and the worker then runs ScanFilesThread. ScanFilesThread scans each chosen
 * file with a new scanner, splitting .imm files at MIME-Version lines and others at From lines,
 * shows the message count in the tree, and finally releases the process-running flag.
 * OnStopCommand releases that flag and clears the current scanner's m_bContinue.
 */
#include "scan/ScanJob.h"

#include "jobs/JobTempFolder.h"
#include "jobs/ProcessGuard.h"
#include "jobs/StatusTime.h"
#include "platform/TempFolder.h"
#include "scan/ScanLog_p.h"
#include "scan/ScannedFiles.h"

namespace scan {

namespace {

constexpr int kScannedFileImage = 1;
constexpr int64_t kProgressRange = 1000;

void Status(jobs::JobContext& ctx, const QString& line) { ctx.ui.OutputLine(line); }

bool IsRunning(const CAppMembers& app) { return app.g_bProcessRunning.IsRunning(); }

// The earlier current file says nothing about this selection, so the first chosen path is shown.
QString SelectedPath(const CAppMembers& app)
{
    return app.m_vecMboxFiles.isEmpty() ? app.m_strCurrentFile : app.m_vecMboxFiles.first();
}

void ResetWindow(jobs::JobContext& ctx)
{
    ctx.ui.ClearPreview();
    ctx.ui.LogDeleteAll();
    ctx.ui.TreeDeleteAllItems();
    ctx.ui.ListDeleteAll();
    ctx.frame.m_nFileCount = 0;
    ctx.ui.ShowPane(jobs::kLogViewerTab);
}

void ScanOneFile(jobs::JobContext& ctx, const QString& path)
{
    ctx.app.m_strCurrentFile = path;
    // The count is raised before the items are inserted, so each file's tree items carry its
    // one-based number, since ResetWindow set it to 0.
    ++ctx.frame.m_nFileCount;
    const jobs::HTreeItem fileItem = InsertFileItem(ctx, path, kScannedFileImage);
    // The entry is added before Open, so a file that cannot be opened still gets a scanner in the
    // list and a top tree item, but no folder item.
    MboxFileScanner& scanner = AddScannedFile(ctx, path);
    if (!scanner.Open(path)) {
        qCWarning(lcScan) << "cannot open" << path;
        return;
    }
    Status(ctx, QStringLiteral("Processing File: ") + path);
    // AddScannedFile has just set m_bCurIsImm from the path's .imm extension.
    if (ctx.frame.m_bCurIsImm)
        scanner.ScanMimeVersion(path);
    else
        scanner.ScanFromLines();
    if (scanner.m_bCutShort)
        Status(ctx, path + QStringLiteral(" changed or could not be read completely during the scan."));
    const uint64_t count = MessageCount(scanner.m_offsets);
    Status(ctx, QStringLiteral("Total number of emails found: (%1)").arg(count));
    InsertFolderItem(ctx, fileItem, path, count);
}

} // namespace

bool BeginOpenCommand(jobs::JobContext& ctx)
{
    return jobs::BeginJob(ctx);
}

void CancelOpenCommand(jobs::JobContext& ctx) { ctx.app.g_bProcessRunning.Release(); }

jobs::JobWork PrepareScanFiles(jobs::JobContext& ctx)
{
    platform::EmptyFolder(jobs::JobTempFolder(ctx));
    const QString selected = SelectedPath(ctx.app);
    ResetWindow(ctx);
    ctx.ui.SetCaptionText(selected);
    Status(ctx, QStringLiteral("Kavren MBOX to PST Conversion process starts.  ") + jobs::StatusTimeText());
    Status(ctx, selected + QStringLiteral(" File is selected for conversion...."));
    ctx.ui.ShowProgressBar(true);
    ctx.ui.ProgressRange(0, kProgressRange);
    DiscardScannedFiles(ctx.frame);
    return [](jobs::JobContext& job) { ScanFilesThread(job); };
}

void StartScanFiles(jobs::JobContext& ctx)
{
    // The lambda holds a copy of ctx, and PrepareScanFiles runs while the capture list is built,
    // before Start hands the work to the worker.
    ctx.frame.m_worker.Start([ctx, work = PrepareScanFiles(ctx)]() mutable { work(ctx); });
}

int ScanFilesThread(jobs::JobContext ctx)
{
    for (qsizetype i = 0; i < ctx.app.m_vecMboxFiles.size(); ++i) {
        ScanOneFile(ctx, ctx.app.m_vecMboxFiles[i]);
        // The flag is checked after each file, so a stop lets the current file's scan return and
        // then skips the remaining files.
        if (!IsRunning(ctx.app)) {
            qCInfo(lcScan) << "scan stopped after" << i + 1 << "of" << ctx.app.m_vecMboxFiles.size() << "files";
            break;
        }
    }
    ctx.app.m_vecMboxFiles.clear();
    ctx.ui.ShowProgressBar(false);
    ctx.ui.ProgressRange(0, kProgressRange);
    ctx.app.g_bProcessRunning.Release();
    const QString done = QStringLiteral(
        "Scanning process completed for selected file, click on folder to see recovered email items.");
    Status(ctx, done);
    ctx.ui.MessageBox(done);
    return 1;
}

void OnStopCommand(jobs::JobContext& ctx)
{
    if (!ctx.app.g_bProcessRunning.IsRunning())
        return;
    if (!ctx.ui.AskYesNo(QStringLiteral("Are you sure to stop the running process?")))
        return;
    // Releasing the flag ends the file loop; clearing m_bContinue makes the current scan return
    // Stopped at its next block.
    ctx.app.g_bProcessRunning.Release();
    if (MboxFileScanner* scanner = ctx.frame.m_pCurScanner.load())
        scanner->m_bContinue = false;
}

} // namespace scan
