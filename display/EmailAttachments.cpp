/*
 * Gets an email's attachments with their names and content. .imm entries go to the .imm reader
 * with the scanner's attachments folder, and other emails are parsed in full by the MIME message.
 * An allocation failure or a failed load gives an empty list instead of an exception.
 */
#include "display/EmailAttachments.h"

#include "display/HeaderText.h"
#include "display/ImmAttachments_p.h"
#include "display/LineEnds.h"
#include "mime/MimeMessage.h"
#include "scan/ScannedFileEntry.h"

#include <list>
#include <new>

namespace display {

std::vector<EmailAttachment> AttachmentsOf(QByteArray data)
{
    try {
        bool inserted = false;
        // The same line-end repair as the attachment-name listing, so both see the same parts.
        if (LineEndFixOf(data) != LineEndFix::None)
            data = InsertCrBeforeBareLf(data, inserted);
        CMimeMessage message;
        // A full load, unlike the header-only listing, because the content is needed; a negative
        // result returns no attachments at all.
        if (message.Load(data.constData(), data.size()) < 0)
            return {};
        std::list<CMimeBody*> parts;
        message.GetBodyPartList(parts);
        const QByteArray rawCharset = DeclaredCharset(message);
        std::vector<EmailAttachment> attachments;
        for (const CMimeBody* part : parts) {
            if (!part->IsAttachment())
                continue;
            const char* content = part->GetContent();
            attachments.push_back({AttachmentNameOf(*part, rawCharset),
                content ? QByteArray(content, part->GetContentLength()) : QByteArray()});
        }
        return attachments;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::vector<EmailAttachment> AttachmentsOf(const ScannedFileEntry& file, QByteArray data)
{
    if (file.bIsImm)
        return ImmAttachmentsOf(data, file.pScanner->m_strAttachmentsFolder);
    return AttachmentsOf(std::move(data));
}

} // namespace display
