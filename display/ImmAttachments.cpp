/*
 * Lists the entries CollectImFilePaths finds in the email and makes a row for each with
 * ImmAttachmentRow. The row's content is the whole file named by its strName in folder. A file
 * that cannot be read leaves bFound false and the content empty.
 */
#include "display/ImmAttachments.h"

#include "display/AttachmentNames.h"
#include "display/ImmMarkers.h"
#include "platform/CFile.h"

#include <limits>
#include <new>

namespace display {

namespace {

// The whole file; false when it cannot be opened, read whole or held in memory.
bool ReadFolderFile(const QString& folder, const QString& name, QByteArray& content)
{
    CFile file;
    if (!file.OpenInFolder(folder, name))
        return false;
    const uint64_t length = file.GetLength();
    // A length that qsizetype cannot hold, or an allocation that fails, is reported as not found
    // instead of throwing.
    if (length > static_cast<uint64_t>(std::numeric_limits<qsizetype>::max()))
        return false;
    try {
        content.resize(static_cast<qsizetype>(length));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // A short read counts as failure, and the caller then clears whatever was partly read.
    return file.ReadAt(0, content.data(), length) == static_cast<int64_t>(length);
}

} // namespace

std::vector<EmailAttachment> ImmAttachmentsOf(QByteArrayView email, const QString& folder)
{
    QStringList entries;
    CollectImFilePaths(email, entries);
    std::vector<EmailAttachment> attachments;
    for (const QString& entry : entries) {
        EmailAttachment attachment{ImmAttachmentRow(entry), {}};
        attachment.bFound = ReadFolderFile(folder, attachment.strName, attachment.content);
        if (!attachment.bFound)
            attachment.content.clear();
        attachments.push_back(std::move(attachment));
    }
    return attachments;
}

} // namespace display
