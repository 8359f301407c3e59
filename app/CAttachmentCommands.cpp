#include "app/CAttachmentCommands.h"

#include "export/AttachmentFile.h"
#include "export/ExportEmailBytes.h"
#include "platform/OpenAddress.h"
#include "platform/UserPrompts.h"
#include "jobs/JobContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

namespace {

const QString kUnreadable = QStringLiteral("The attachment could not be read from the mailbox file.");

// Types the desktop starts instead of showing.
const char* const kProgramTypes[] = {"application/x-executable", "application/x-sharedlib",
    "application/x-shellscript", "application/x-desktop", "application/x-ms-dos-executable",
    "application/x-msdownload", "application/x-msi", "application/x-ms-shortcut", "application/x-java-archive",
    "application/vnd.microsoft.portable-executable", "application/x-perl", "text/x-python", "application/x-ruby",
    "application/javascript", "application/x-bat"};

QString MissingText(const QString& name)
{
    return QStringLiteral("%1 is not in the Attachments folder beside the mailbox file.").arg(name);
}

} // namespace

CAttachmentCommands::CAttachmentCommands(IUserPrompts& prompts, CFrameMembers& frame,
                                         std::function<int64_t()> previewedEmail)
    : m_prompts(prompts), m_frame(frame), m_previewedEmail(std::move(previewedEmail))
{
}

CAttachmentCommands::~CAttachmentCommands() = default;

bool CAttachmentCommands::IsProgram(const QString& name, const QByteArray& content)
{
    const QMimeDatabase types;
    for (const QMimeType& type : {types.mimeTypeForFile(name, QMimeDatabase::MatchExtension),
             types.mimeTypeForFileNameAndData(name, content)}) {
        for (const char* program : kProgramTypes) {
            if (type.inherits(QString::fromLatin1(program)))
                return true;
        }
    }
    return false;
}

// The attachments of the previewed email, read again from its mailbox file.
std::vector<display::EmailAttachment> CAttachmentCommands::PreviewedAttachments()
{
    const int64_t index = m_previewedEmail();
    const MboxFileScanner* scanner = m_frame.m_pCurScanner.load();
    for (const ScannedFileEntry& entry : m_frame.m_vecScannedFiles) {
        QByteArray bytes;
        if (index >= 0 && scanner && entry.pScanner.get() == scanner && exports::ReadExportEmail(entry, index, bytes))
            return display::AttachmentsOf(entry, std::move(bytes));
    }
    return {};
}

std::optional<display::EmailAttachment> CAttachmentCommands::Attachment(int row)
{
    std::vector<display::EmailAttachment> attachments = PreviewedAttachments();
    if (row < 0 || row >= static_cast<int>(attachments.size())) {
        m_prompts.MessageBox(kUnreadable);
        return std::nullopt;
    }
    display::EmailAttachment& attachment = attachments[static_cast<size_t>(row)];
    if (!attachment.bFound) {
        m_prompts.MessageBox(MissingText(attachment.strName));
        return std::nullopt;
    }
    return std::move(attachment);
}

void CAttachmentCommands::Open(int row)
{
    const std::optional<display::EmailAttachment> attachment = Attachment(row);
    if (!attachment)
        return;
    if (IsProgram(attachment->strName, attachment->content)) {
        m_prompts.MessageBox(QStringLiteral("%1 is a program and is not opened. Use Save As… to keep it.")
                                 .arg(attachment->strName));
        return;
    }
    // QTemporaryDir makes the folder with mode 0700; the copy is read-only and never executable.
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kavren-orlanda-XXXXXX"));
    const QString path = folder->isValid() ? exports::WriteAttachmentFile(folder->path(), *attachment) : QString();
    if (path.isEmpty()) {
        m_prompts.MessageBox(QStringLiteral("The attachment could not be copied to open it."));
        return;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    m_copies.push_back(std::move(folder));
    platform::OpenAddress(m_prompts, QUrl::fromLocalFile(path).toString());
}

void CAttachmentCommands::SaveAs(int row)
{
    const std::optional<display::EmailAttachment> attachment = Attachment(row);
    if (!attachment)
        return;
    const QString target = m_prompts.ChooseSaveFile(QStringLiteral("All files (*)"), QString(), attachment->strName);
    if (target.isEmpty())
        return;
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(attachment->content) != attachment->content.size()
        || !file.flush()) {
        m_prompts.MessageBox(QStringLiteral("Could not save %1.").arg(QDir::toNativeSeparators(target)));
        return;
    }
}

void CAttachmentCommands::SaveAll()
{
    const std::vector<display::EmailAttachment> attachments = PreviewedAttachments();
    if (attachments.empty()) {
        m_prompts.MessageBox(kUnreadable);
        return;
    }
    const QString folder = m_prompts.ChooseFolder(QDir::homePath(), QStringLiteral("Save all attachments"));
    if (folder.isEmpty())
        return;
    int saved = 0;
    for (const display::EmailAttachment& attachment : attachments)
        saved += attachment.bFound && !exports::WriteAttachmentFile(folder, attachment).isEmpty() ? 1 : 0;
    m_prompts.MessageBox(QStringLiteral("%1 of %2 attachments have been saved to %3.")
                             .arg(saved)
                             .arg(attachments.size())
                             .arg(QDir::toNativeSeparators(folder)));
}

void CAttachmentCommands::RemoveCopies()
{
    m_copies.clear();
}
