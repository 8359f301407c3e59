/*
 * Lists the attachments of one email from either of two sources. An .imm container's files are
 * read whole into m_imm. MIME attachment parts are kept as pointers into the message of m_outline.
 * m_names runs in parallel, and Content sends index k to the source that holds it. Assign clears
 * everything first, so an object can be reused.
 */
#include "export/EmailAttachmentFiles.h"

#include "display/HeaderText.h"
#include "display/ImmAttachments.h"
#include "export/AttachmentFile.h"
#include "export/ExportEmailBytes.h"

#include <QSaveFile>
#include <list>

namespace exports {

bool EmailAttachmentFiles::Load(const ScannedFileEntry& entry, int64_t index)
{
    display::MailRange range;
    if (!ExportEmailRange(entry, index, range))
        return false;
    // The outline is made from the range here, so Load needs nothing beyond the scanned file.
    Assign(entry, range, std::make_shared<display::EmailOutline>(range));
    return true;
}

void EmailAttachmentFiles::Assign(
    const ScannedFileEntry& entry, const display::MailRange& range, std::shared_ptr<display::EmailOutline> outline)
{
    *this = EmailAttachmentFiles();
    if (entry.bIsImm) {
        // An .imm container keeps its attachments as files beside it, named by markers in the email.
        m_imm = display::ImmAttachmentsOf(
            range.Slice(0, static_cast<qsizetype>(range.Size())), entry.pScanner->m_strAttachmentsFolder);
        for (const display::EmailAttachment& attachment : m_imm)
            m_names.push_back(attachment.strName);
        return;
    }
    // The shared outline keeps the message alive, since m_parts point into it.
    m_outline = std::move(outline);
    CMimeMessage& message = m_outline->Message();
    std::list<CMimeBody*> parts;
    message.GetBodyPartList(parts);
    // The message's declared charset is used to decode attachment names.
    const QByteArray rawCharset = display::DeclaredCharset(message);
    for (const CMimeBody* part : parts) {
        if (part->IsAttachment()) {
            m_parts.push_back(part);
            m_names.push_back(display::AttachmentNameOf(*part, rawCharset));
        }
    }
}

bool EmailAttachmentFiles::Content(size_t k, const std::function<bool(QByteArrayView)>& sink) const
{
    // A missing .imm file gives false; an empty one gives true without calling sink, so an empty
    // file is written.
    if (k < m_imm.size())
        return m_imm[k].bFound && (m_imm[k].content.isEmpty() || sink(m_imm[k].content));
    return k < m_parts.size() && m_outline->DecodeContent(*m_parts[k], sink);
}

QByteArray EmailAttachmentFiles::Head(size_t k, qsizetype count) const
{
    QByteArray head;
    Content(k, [&](QByteArrayView piece) {
        // With count 10 and pieces of 6 and 8 bytes, this takes 6 and then 4. Returning false then
        // stops the decoding.
        head.append(piece.first(std::min(piece.size(), count - head.size())));
        return head.size() < count;
    });
    return head;
}

QString EmailAttachmentFiles::WriteInto(
    const QString& folder, size_t k, const std::function<void(QByteArrayView)>& seen) const
{
    if (k >= Count() || !Found(k))
        return QString();
    return WriteAttachmentFile(folder, m_names[k], [&](QFile& file) {
        return Content(k, [&](QByteArrayView piece) {
            if (seen)
                seen(piece);
            // A short write returns false, which stops Content, and WriteAttachmentFile then
            // removes the partial file.
            return file.write(piece.data(), piece.size()) == piece.size();
        });
    });
}

bool EmailAttachmentFiles::WriteTo(const QString& target, size_t k) const
{
    // QSaveFile writes aside and replaces target only on commit; cancelWriting leaves target as it
    // was.
    QSaveFile file(target);
    if (k >= Count() || !Found(k) || !file.open(QIODevice::WriteOnly))
        return false;
    const bool written = Content(k, [&](QByteArrayView piece) {
        return file.write(piece.data(), piece.size()) == piece.size();
    });
    if (!written) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace exports
