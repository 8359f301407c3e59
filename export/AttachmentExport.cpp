#include "export/AttachmentExport_p.h"

#include "display/HeaderText.h"
#include "export/AttachmentFile.h"
#include "export/CsvIndex_p.h"
#include "export/ExportedEmail_p.h"
#include "export/FinishExport_p.h"
#include "export/SafeFileName_p.h"
#include "export/UniqueFile_p.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace exports {

namespace {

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
        const int64_t count = std::max<int64_t>(0, static_cast<int64_t>(entry.pScanner->m_offsets.size()) - 1);
        m_ctx.ui.ProgressRange(0, count);
        for (int64_t i = 0; i < count && !Stopped(); ++i) {
            SaveEmail(entry, name, i, folder, table);
            m_ctx.ui.ProgressPos(i + 1);
        }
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
        for (const display::EmailAttachment& attachment : display::AttachmentsOf(entry, email.bytes)) {
            const QString path = attachment.bFound ? WriteAttachmentFile(folder, attachment) : QString();
            if (path.isEmpty()) {
                m_ctx.ui.OutputLine(QStringLiteral("Could not save attachment %1 of email %2 of %3.")
                                        .arg(attachment.strName)
                                        .arg(i + 1)
                                        .arg(name));
                continue;
            }
            const EmailSummary& summary = email.summary;
            table.AddFields({name, QString::number(email.nNumber), summary.strDate, summary.strFrom,
                summary.strSubject, QFileInfo(path).fileName(), QString::number(attachment.content.size()),
                QString::fromLatin1(
                    QCryptographicHash::hash(attachment.content, QCryptographicHash::Sha256).toHex())});
            ++m_nWritten;
        }
    }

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
