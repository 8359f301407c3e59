/*
 * Drives a Save output run. OnSaveOutput, on the UI thread, checks that no job runs and that files
 * are checked, asks for the options and takes the running flag; SaveOutputThread then picks a
 * runner by format. CExportRun walks the requested scanned files in order, loads and renders each
 * email and writes it to a new uniquely named file. It adds a row to index.csv, one for the whole
 * run or one per mailbox folder. Stop is checked between emails, and ReportExportEnd prints the
 * total and releases the flag.
 */
#include "export/SaveOutputJob.h"

#include "display/HeaderText.h"
#include "export/AttachmentExport_p.h"
#include "export/CsvIndex_p.h"
#include "export/EmailDocument_p.h"
#include "export/ExportLog_p.h"
#include "export/ExportedEmail_p.h"
#include "export/FinishExport_p.h"
#include "export/MsgDocument_p.h"
#include "export/PstExportRun_p.h"
#include "export/SafeFileName_p.h"
#include "export/UniqueFile_p.h"
#include "jobs/ProcessGuard.h"
#include "scan/ScannedFileEntry.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace exports {

namespace {

const QString kNoFileText = QStringLiteral("Please select file to recover data.");
constexpr qsizetype kFolderNameLength = 64;
// Progress and caption go to the window at most this often; every call waits for the UI thread.
constexpr qint64 kShowMilliseconds = 50;

class CExportRun {
public:
    CExportRun(jobs::JobContext& ctx, const ExportRequest& request, IPdfPrinter* pdf)
        : m_ctx(ctx), m_options(request.options), m_files(request.vecFileNumbers), m_pdf(pdf)
    {
    }

    int64_t Run()
    {
        m_ctx.ui.ShowProgressBar(true);
        // Without hierarchy one index.csv in the chosen folder covers every file; with it
        // ExportFile opens and closes one per mailbox folder.
        if (!m_options.bHierarchy)
            OpenIndex(m_options.strFolder);
        for (const int64_t number : m_files) {
            if (Stopped())
                break;
            // Numbers outside the scanned list are skipped without a message.
            if (number >= 1 && number <= static_cast<int64_t>(m_ctx.frame.m_vecScannedFiles.size()))
                ExportFile(m_ctx.frame.m_vecScannedFiles[number - 1]);
        }
        CloseIndex();
        ReportExportEnd(m_ctx, m_nWritten, m_options.strFolder);
        return m_nWritten;
    }

private:
    bool Stopped() const { return !m_ctx.app.g_bProcessRunning.IsRunning(); }

    void ExportFile(const ScannedFileEntry& entry)
    {
        const QString name = scan::FileNameFromPath(entry.strPath);
        // The mailbox file's modification time, handed to WriteMsgDocument as the last-resort send
        // time.
        m_mailboxTime = QFileInfo(entry.strPath).lastModified();
        m_ctx.ui.OutputLine(QStringLiteral("Saving emails of %1.").arg(name));
        QString folder = m_options.strFolder;
        if (m_options.bHierarchy) {
            const QString folderName = SafeFileNamePart(name, kFolderNameLength);
            // Two mailboxes named Inbox get folders "Inbox" and "Inbox (2)".
            folder = CreateUniqueFolder(folder, folderName.isEmpty() ? QStringLiteral("mailbox") : folderName);
            if (folder.isEmpty()) {
                m_ctx.ui.OutputLine(QStringLiteral("Could not create a folder for %1.").arg(name));
                // Only this file is skipped; the run goes on with the next one.
                return;
            }
            OpenIndex(folder);
        }
        const int64_t count = std::max<int64_t>(0, static_cast<int64_t>(entry.pScanner->m_offsets.size()) - 1);
        m_ctx.ui.ProgressRange(0, count);
        m_shown.start();
        int64_t i = 0;
        for (; i < count && !Stopped(); ++i) {
            ExportEmail(entry, name, i, folder);
            // The first email shows at once; the final count follows the loop.
            if (i == 0 || m_shown.elapsed() >= kShowMilliseconds)
                ShowCount(name, i + 1, count);
        }
        ShowCount(name, i, count);
        if (m_options.bHierarchy)
            CloseIndex();
    }

    void ExportEmail(const ScannedFileEntry& entry, const QString& name, int64_t i, const QString& folder)
    {
        ExportedEmail email;
        QByteArray content;
        const QString failed = QStringLiteral("Could not save email %1 of %2.").arg(i + 1).arg(name);
        // An Outlook item is written straight into its file; the other formats are rendered first.
        const bool msg = m_options.eFormat == ExportFormat::Msg;
        // A .msg needs no rendering, so content stays empty for it; a read or render failure is
        // logged and reported alike.
        if (!LoadExportedEmail(entry, i, email) || (!msg && !RenderEmail(m_options.eFormat, email, m_pdf, content))) {
            qCWarning(lcExport) << "email" << i << "of" << entry.strPath << "could not be read or rendered";
            m_ctx.ui.OutputLine(failed);
            return;
        }
        const EmailSummary& summary = email.summary;
        QFile file;
        // Email 12 as EML becomes "00012 2024-03-05 Quarterly figures.eml", or "00012 2024-03-05
        // Quarterly figures (2).eml" when taken.
        if (!CreateUniqueFile(folder, ExportBaseName(email.nNumber, summary.strDate, summary.strSubject),
                              ExportExtension(m_options.eFormat), file)) {
            qCWarning(lcExport) << "no file could be created in" << folder;
            m_ctx.ui.OutputLine(failed);
            return;
        }
        const bool written = msg ? WriteMsgDocument(email, m_mailboxTime, file)
                                 : file.write(content) == content.size() && file.flush();
        if (!written) {
            // Only the file this run created goes; a half-written email is worse than none.
            qCWarning(lcExport) << "writing" << file.fileName() << "failed:" << file.errorString();
            file.remove();
            m_ctx.ui.OutputLine(failed);
            return;
        }
        // The index row is added only after the file was written whole and closed.
        file.close();
        // Only the bare name is stored, since the file sits in the same folder as index.csv in
        // both modes.
        m_index.AddRow(QFileInfo(file.fileName()).fileName(), summary.strDate, summary.strFrom, summary.strTo,
                       summary.strSubject, email.vecAttachments);
        ++m_nWritten;
    }

    void ShowCount(const QString& name, int64_t done, int64_t count)
    {
        m_ctx.ui.ProgressPos(done);
        m_ctx.ui.SetCaptionText(QStringLiteral("%1 [%2 / %3]").arg(name).arg(done).arg(count));
        m_shown.restart();
    }

    void OpenIndex(const QString& folder)
    {
        m_strIndexFolder = folder;
        if (!m_index.Create(folder))
            m_ctx.ui.OutputLine(QStringLiteral("Could not create index.csv in %1.").arg(folder));
    }

    void CloseIndex()
    {
        // Run calls this again after a hierarchy run's own closes, so IsOpen keeps the index from
        // closing twice.
        if (m_index.IsOpen() && !m_index.Close())
            m_ctx.ui.OutputLine(QStringLiteral("Could not write index.csv in %1.").arg(m_strIndexFolder));
    }

    jobs::JobContext& m_ctx;
    const ExportOptions m_options;
    const std::vector<int64_t> m_files;
    IPdfPrinter* m_pdf;
    CCsvIndex m_index;
    QString m_strIndexFolder;
    QElapsedTimer m_shown;
    QDateTime m_mailboxTime;
    int64_t m_nWritten = 0;
};

} // namespace

std::optional<ExportRequest> OnSaveOutput(jobs::JobContext& ctx, const AskExportOptions& ask)
{
    // While a job runs nothing is asked and nullopt comes back.
    if (jobs::RefuseWhileRunning(ctx))
        return std::nullopt;
    ExportRequest request;
    // With no scanned files CheckedFileNumbers is not called, so the list stays empty and the box
    // follows.
    if (!ctx.frame.m_vecScannedFiles.empty())
        request.vecFileNumbers = ctx.ui.CheckedFileNumbers();
    if (request.vecFileNumbers.empty()) {
        ctx.ui.MessageBox(kNoFileText);
        return std::nullopt;
    }
    const std::optional<ExportOptions> options = ask();
    if (!options)
        return std::nullopt;
    request.options = *options;
    // The flag is taken only after the dialog; if it was taken meanwhile, nullopt comes back
    // without a box.
    if (!ctx.app.g_bProcessRunning.TryAcquire())
        return std::nullopt;
    return request;
}

int64_t SaveOutputThread(jobs::JobContext& ctx, const ExportRequest& request, IPdfPrinter* pdf)
{
    // Attachments and PST have their own runners; EML, HTML, PDF, RTF and MSG go through
    // CExportRun.
    if (request.options.eFormat == ExportFormat::Attachments)
        return SaveAttachmentsThread(ctx, request);
    if (request.options.eFormat == ExportFormat::Pst)
        return SavePstOutput(ctx, request);
    return CExportRun(ctx, request, pdf).Run();
}

void ReportExportEnd(jobs::JobContext& ctx, int64_t written, const QString& folder)
{
    // Example: 42 and "out" give "42 emails have been saved to out.".
    FinishExport(ctx, QStringLiteral("%1 emails have been saved to %2.").arg(written).arg(folder));
}

} // namespace exports
