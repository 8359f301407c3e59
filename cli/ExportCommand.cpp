/*
 * Turns the export arguments into an export request, scans every named file, marks each one for
 * export and runs either the PDF runner or the save-output job to the end on this thread. The exit
 * status compares the emails written with the emails counted in the opened files. ExportAsksForPdf
 * reuses the same parser so the format can be known before any job runs.
 */
#include "cli/CommandTable.h"
#include "cli/PdfExport.h"

#include "export/ExportFolderCheck.h"
#include "export/SaveOutputJob.h"
#include "scan/ScannedFiles.h"

namespace cli {

namespace {

// Reads "--format F --out DIR [--hierarchy] [--single-pst] FILE..." into request and files; "" or the usage error.
QString ParseExportArgs(const QStringList& args, exports::ExportRequest& request, QStringList& files)
{
    // Tracked separately because the request's default format cannot show whether --format was
    // given.
    bool haveFormat = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // --format and --out take the next argument. Given last, as in "--out", they give "--out
        // needs a value".
        const bool valued = arg == QLatin1String("--format") || arg == QLatin1String("--out");
        if (valued && i + 1 >= args.size())
            return arg + QStringLiteral(" needs a value");
        if (arg == QLatin1String("--format")) {
            const std::optional<exports::ExportFormat> format = exports::ExportFormatFromName(args[++i]);
            if (!format)
                return QStringLiteral("unknown format ") + args[i];
            request.options.eFormat = *format;
            haveFormat = true;
        } else if (arg == QLatin1String("--out")) {
            // A repeated --out replaces the earlier folder.
            request.options.strFolder = CliSession::AbsolutePath(args[++i]);
        } else if (arg == QLatin1String("--hierarchy")) {
            request.options.bHierarchy = true;
        } else if (arg == QLatin1String("--single-pst")) {
            request.options.bSinglePst = true;
        } else {
            // Any other argument, including one that starts with --, is taken as a FILE.
            files << CliSession::AbsolutePath(arg);
        }
    }
    if (!haveFormat || request.options.strFolder.isEmpty() || files.isEmpty())
        return QStringLiteral("export needs --format, --out and at least one FILE");
    // Once the arguments are complete, whatever ExportFolderProblem reports about the folder
    // becomes the result; empty means accepted.
    return exports::ExportFolderProblem(request.options.strFolder);
}

} // namespace

bool ExportAsksForPdf(const QStringList& args)
{
    exports::ExportRequest request;
    QStringList files;
    // Arguments that do not parse answer false here, and the export command reports the error
    // itself.
    return ParseExportArgs(args, request, files).isEmpty() && request.options.eFormat == exports::ExportFormat::Pdf;
}

int RunExportCommand(CliSession& session, const QStringList& args)
{
    exports::ExportRequest request;
    QStringList files;
    const QString problem = ParseExportArgs(args, request, files);
    if (!problem.isEmpty())
        return Fail(2, problem);
    const bool pdf = request.options.eFormat == exports::ExportFormat::Pdf;
    // Checked before scanning, so a build without PDF support stops with status 2 before doing any
    // work.
    const ExportRunner pdfRunner = PdfExportRunner();
    if (pdf && !pdfRunner)
        return Fail(2, QStringLiteral("PDF needs the web engine, which this build of orlanda-cli lacks"));
    session.Scan(files);
    jobs::JobContext& ctx = session.Context();
    bool allOpened = true;
    int64_t emails = 0;
    for (size_t i = 0; i < ctx.frame.m_vecScannedFiles.size(); ++i) {
        const ScannedFileEntry& entry = ctx.frame.m_vecScannedFiles[i];
        // Files that failed to open add nothing to the expected count but are still passed to the
        // job by number.
        const bool opened = entry.pScanner && entry.pScanner->IsOpen();
        allOpened = allOpened && opened;
        emails += opened ? static_cast<int64_t>(scan::MessageCount(entry.pScanner->m_offsets)) : 0;
        // File numbers are 1-based positions in the scanned list.
        request.vecFileNumbers.push_back(static_cast<int64_t>(i) + 1);
    }
    // Every file counts as checked; the job runs as the window's worker would run it.
    if (!ctx.app.g_bProcessRunning.TryAcquire())
        return Fail(1, jobs::BusyFlag::RefusalText());
    const int64_t written = pdf ? pdfRunner(ctx, request) : exports::SaveOutputThread(ctx, request, nullptr);
    // An unopened file is reported before the count check; both cases give status 1.
    if (!allOpened)
        return Fail(1, QStringLiteral("a named file could not be opened"));
    // With 120 emails counted and 117 written, the message is "3 of 120 emails could not be
    // saved".
    if (written < emails)
        return Fail(1, QStringLiteral("%1 of %2 emails could not be saved").arg(emails - written).arg(emails));
    return 0;
}

} // namespace cli
