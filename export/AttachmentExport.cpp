/*
 * Saves every attachment of the requested scanned files. Run takes the 1-based file numbers in
 * order. For each file, SaveFile creates a unique folder with its own attachments.csv. SaveEmail
 * loads each email and streams each attachment to disk, and AddRow records what was written and
 * counts it. Stop is checked before each file and each email, and FinishExport reports the count
 * even after a stop.
 */
#include "export/AttachmentExport_p.h"

#include "export/EmailAttachmentFiles.h"
#include "export/CsvIndex_p.h"
#include "export/ExportedEmail_p.h"
#include "export/FinishExport_p.h"
#include "export/SafeFileName_p.h"
#include "export/UniqueFile_p.h"
#include "scan/ScannedFiles.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace exports {

namespace {

// A cap, in characters, on the folder name taken from the mailbox file's name.
constexpr qsizetype kFolderNameLength = 64;

class CAttachmentRun {
public:
    CAttachmentRun(jobs::JobContext& ctx, const ExportRequest& request) : m_ctx(ctx), m_request(request) {}

    int64_t Run()
    {
        m_ctx.ui.ShowProgressBar(true);
        for (const int64_t number : m_request.vecFileNumbers) {
            if (Stopped())
                break;
            // A number outside 1..the count of scanned files is skipped without a message.
            if (number >= 1 && number <= static_cast<int64_t>(m_ctx.frame.m_vecScannedFiles.size()))
                SaveFile(m_ctx.frame.m_vecScannedFiles[number - 1]);
        }
        FinishExport(m_ctx,
            QStringLiteral("%1 attachments have been saved to %2.").arg(m_nWritten).arg(m_request.options.strFolder));
        return m_nWritten;
    }

private:
    bool Stopped() const { return !m_ctx.app.g_bProcessRunning.IsRunning(); }

    void SaveFile(const ScannedFileEntry& entry)
    {
        const QString name = scan::FileNameFromPath(entry.strPath);
        m_ctx.ui.OutputLine(QStringLiteral("Saving attachments of %1.").arg(name));
        const QString folderName = SafeFileNamePart(name, kFolderNameLength);
        const QString folder = CreateUniqueFolder(
            m_request.options.strFolder, folderName.isEmpty() ? QStringLiteral("mailbox") : folderName);
        CCsvIndex table;
        if (folder.isEmpty() || !table.Create(folder, QStringLiteral("attachments"), kColumns)) {
            m_ctx.ui.OutputLine(QStringLiteral("Could not create a folder for %1.").arg(name));
            return;
        }
        // The offset table ends with the end of the last email, so it holds one more entry than
        // there are emails: 4 offsets give 3 emails. An empty table gives 0, not -1.
        const int64_t count = std::max<int64_t>(0, static_cast<int64_t>(entry.pScanner->m_offsets.size()) - 1);
        m_ctx.ui.ProgressRange(0, count);
        // Stop is checked only between emails, so the email in progress is always finished.
        for (int64_t i = 0; i < count && !Stopped(); ++i) {
            SaveEmail(entry, name, i, folder, table);
            m_ctx.ui.ProgressPos(i + 1);
        }
        // The table is closed even after a stop; a failed write is only reported and does not
        // change the count.
        if (!table.Close())
            m_ctx.ui.OutputLine(QStringLiteral("Could not write attachments.csv in %1.").arg(folder));
    }

    void SaveEmail(const ScannedFileEntry& entry, const QString& name, int64_t i, const QString& folder,
                   CCsvIndex& table)
    {
        ExportedEmail email;
        if (!LoadExportedEmail(entry, i, email)) {
            m_ctx.ui.OutputLine(QStringLiteral("Could not read email %1 of %2.").arg(i + 1).arg(name));
            return;
        }
        // Saved holds references to name, email and table, so it must not outlive this call.
        const Saved saved{name, i, email, table};
        EmailAttachmentFiles files;
        files.Assign(entry, email.range, email.outline);
        for (size_t k = 0; k < files.Count(); ++k) {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            int64_t size = 0;
            // The hash and size are built from the same pieces that are written, so the SHA-256
            // describes the file's bytes. A write that fails returns "", and no row is added for
            // it.
            const QString path = files.WriteInto(folder, k, [&](QByteArrayView piece) {
                hash.addData(piece);
                size += piece.size();
            });
            // hash.result() is the raw 32-byte digest; AddRow writes it as hex.
            AddRow(saved, path, files.Name(k), size, hash.result());
        }
    }

    // The email whose attachments are being saved, and the table their rows go to.
    struct Saved {
        const QString& mailbox;
        int64_t index;
        const ExportedEmail& email;
        CCsvIndex& table;
    };

    // The row of an attachment written to path, or the line that says it could not be ("" for path).
    void AddRow(const Saved& saved, const QString& path, const QString& attachmentName, int64_t size,
        const QByteArray& sha256)
    {
        if (path.isEmpty()) {
            m_ctx.ui.OutputLine(QStringLiteral("Could not save attachment %1 of email %2 of %3.")
                                    .arg(attachmentName)
                                    .arg(saved.index + 1)
                                    .arg(saved.mailbox));
            return;
        }
        const EmailSummary& summary = saved.email.summary;
        // Fields are written in the order of kColumns. The index column holds the email's nNumber,
        // not i + 1.
        saved.table.AddFields({saved.mailbox, QString::number(saved.email.nNumber), summary.strDate,
            summary.strFrom, summary.strSubject, QFileInfo(path).fileName(), QString::number(size),
            QString::fromLatin1(sha256.toHex())});
        // Only attachments that got a row are counted, and Run returns this count.
        ++m_nWritten;
    }

    // A header row; AddRow must keep the same column order.
    inline static const QStringList kColumns = {QStringLiteral("Mailbox"), QStringLiteral("E-mail index"),
        QStringLiteral("Date"), QStringLiteral("From"), QStringLiteral("Subject"), QStringLiteral("File name"),
        QStringLiteral("Size"), QStringLiteral("SHA-256")};

    jobs::JobContext& m_ctx;
    const ExportRequest& m_request;
    int64_t m_nWritten = 0;
};

} // namespace

int64_t SaveAttachmentsThread(jobs::JobContext& ctx, const ExportRequest& request)
{
    return CAttachmentRun(ctx, request).Run();
}

} // namespace exports
