#include "display/EmailAttachments.h"

#include "display/AttachmentNames.h"
#include "display/HeaderText.h"
#include "mime/MimeMessage.h"

#include <list>
#include <new>

std::vector<EmailAttachment> AttachmentsOf(QByteArray data)
{
    try {
        data = WithCrLfLineEnds(std::move(data));
        CMimeMessage message;
        if (message.Load(data.constData(), data.size()) < 0)
            return {};
        std::list<CMimeBody*> parts;
        message.GetBodyPartList(parts);
        std::vector<EmailAttachment> attachments;
        for (const CMimeBody* part : parts) {
            if (!IsAttachmentRowPart(*part))
                continue;
            const char* content = part->GetContent();
            const std::string name = part->GetName().empty() ? part->GetFilename() : part->GetName();
            attachments.push_back({Utf8OrAnsiToWide(QByteArrayView(name)),
                content ? QByteArray(content, part->GetContentLength()) : QByteArray()});
        }
        return attachments;
    } catch (const std::bad_alloc&) {
        return {};
    }
}
