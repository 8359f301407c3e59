/*
 * Carries out the attachment commands for the previewed email. Each command reloads the attachment
 * list from the mailbox file through EmailAttachmentFiles and checks the row before anything is
 * written. Open refuses program types, judged by name and by content. It writes into a fresh
 * private temporary folder, makes the copy owner-read-only, and keeps the folder alive in m_copies
 * until RemoveCopies, so the desktop program can still read the copy. Save As and Save All write
 * to places the user chooses and report the outcome in a box.
 */
#include "app/CAttachmentCommands.h"

#include "export/EmailAttachmentFiles.h"
#include "platform/OpenAddress.h"
#include "platform/UserPrompts.h"
#include "jobs/JobContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

namespace {

// Enough of a file for its type to be told by its content.
constexpr qsizetype kSniffedBytes = 64 * 1024;

// Shown both when the email cannot be reloaded and when the row is out of range.
const QString kUnreadable = QStringLiteral("The attachment could not be read from the mailbox file.");

// Types the desktop starts instead of showing.
const char* const kProgramTypes[] = {"application/x-executable", "application/x-sharedlib",
    "application/x-shellscript", "application/x-desktop", "application/x-ms-dos-executable",
    "application/x-msdownload", "application/x-msi", "application/x-ms-shortcut", "application/x-java-archive",
    "application/vnd.microsoft.portable-executable", "application/x-perl", "text/x-python", "application/x-ruby",
    "application/javascript", "application/x-bat"};

// For a row that files.Found rejects: the attachment is listed in the email, but its file is not
// where the mailbox keeps it.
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
    // Two guesses are checked: one from the extension only, one from the name plus content. A
    // renamed executable is caught by its content and a script by its name; either match refuses.
    for (const QMimeType& type : {types.mimeTypeForFile(name, QMimeDatabase::MatchExtension),
             types.mimeTypeForFileNameAndData(name, content)}) {
        for (const char* program : kProgramTypes) {
            // inherits also matches subtypes, so a type declared as a subclass of a listed type
            // counts as a program too.
            if (type.inherits(QString::fromLatin1(program)))
                return true;
        }
    }
    return false;
}

// The attachments of the previewed email, read again from its mailbox file (names only; contents are
// decoded in pieces when written).
bool CAttachmentCommands::LoadPreviewed(exports::EmailAttachmentFiles& files)
{
    const int64_t index = m_previewedEmail();
    const MboxFileScanner* scanner = m_frame.m_pCurScanner.load();
    // Only the entry whose scanner is the current one is loaded. With no current scanner or no
    // previewed email (-1), no entry matches and the result is false.
    for (const ScannedFileEntry& entry : m_frame.m_vecScannedFiles) {
        if (index >= 0 && scanner && entry.pScanner.get() == scanner)
            return files.Load(entry, index);
    }
    return false;
}

bool CAttachmentCommands::Attachment(int row, exports::EmailAttachmentFiles& files)
{
    // row < 0 is tested before the cast to size_t, which would otherwise turn -1 into a huge
    // index.
    if (!LoadPreviewed(files) || row < 0 || static_cast<size_t>(row) >= files.Count()) {
        m_prompts.MessageBox(kUnreadable);
        return false;
    }
    if (!files.Found(static_cast<size_t>(row))) {
        m_prompts.MessageBox(MissingText(files.Name(static_cast<size_t>(row))));
        return false;
    }
    return true;
}

void CAttachmentCommands::Open(int row)
{
    exports::EmailAttachmentFiles files;
    if (!Attachment(row, files))
        return;
    const auto k = static_cast<size_t>(row);
    // Only the first kSniffedBytes of the attachment are decoded for the type check.
    if (IsProgram(files.Name(k), files.Head(k, kSniffedBytes))) {
        m_prompts.MessageBox(
            QStringLiteral("%1 is a program and is not opened. Use Save As… to keep it.").arg(files.Name(k)));
        return;
    }
    // QTemporaryDir makes the folder with mode 0700; the copy is read-only and never executable.
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kavren-orlanda-XXXXXX"));
    // An invalid temporary folder and an empty path from WriteInto end in the same message. The
    // folder is then removed when folder is destroyed at return.
    const QString path = folder->isValid() ? files.WriteInto(folder->path(), k) : QString();
    if (path.isEmpty()) {
        m_prompts.MessageBox(QStringLiteral("The attachment could not be copied to open it."));
        return;
    }
    // The permissions are replaced outright, e.g. rw-r--r-- becomes r--------.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    // The folder must outlive this call: the desktop program opens the file later, and destroying
    // the QTemporaryDir would delete it.
    m_copies.push_back(std::move(folder));
    platform::OpenAddress(m_prompts, QUrl::fromLocalFile(path).toString());
}

void CAttachmentCommands::SaveAs(int row)
{
    exports::EmailAttachmentFiles files;
    if (!Attachment(row, files))
        return;
    const auto k = static_cast<size_t>(row);
    // An empty target means the dialog was cancelled; nothing is written and nothing is reported.
    const QString target = m_prompts.ChooseSaveFile(QStringLiteral("All files (*)"), QString(), files.Name(k));
    if (!target.isEmpty() && !files.WriteTo(target, k))
        m_prompts.MessageBox(QStringLiteral("Could not save %1.").arg(QDir::toNativeSeparators(target)));
}

void CAttachmentCommands::SaveAll()
{
    exports::EmailAttachmentFiles files;
    // An email with no attachments gets the unreadable message too.
    if (!LoadPreviewed(files) || files.Count() == 0) {
        m_prompts.MessageBox(kUnreadable);
        return;
    }
    const QString folder = m_prompts.ChooseFolder(QDir::homePath(), QStringLiteral("Save all attachments"));
    if (folder.isEmpty())
        return;
    int saved = 0;
    // Failures are counted rather than reported one by one; e.g. three rows with one failed write
    // report 2 of 3.
    for (size_t k = 0; k < files.Count(); ++k)
        saved += files.WriteInto(folder, k).isEmpty() ? 0 : 1;
    m_prompts.MessageBox(QStringLiteral("%1 of %2 attachments have been saved to %3.")
                             .arg(saved)
                             .arg(files.Count())
                             .arg(QDir::toNativeSeparators(folder)));
}

void CAttachmentCommands::RemoveCopies()
{
    // Destroying each QTemporaryDir removes its folder and the copy inside it.
    m_copies.clear();
}
