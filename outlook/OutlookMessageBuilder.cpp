/*
 * Builds the OutlookMessage model from a raw or already outlined e-mail. BuildMessage fills the
 * message's own properties from the decoded header fields and the raw header block, adds one
 * recipient row per To, Cc and Bcc mailbox, then AddContent splits the MIME tree into plain and
 * HTML bodies and attachments. An attached e-mail is built through BuildMessage again with the
 * depth raised. Large attachment data is not copied: its property holds a reader that keeps a
 * share of the outline and decodes the part again when the writer asks.
 */
#include "outlook/OutlookMessageBuilder.h"

#include "display/EmailOutline.h"
#include "display/HeaderText.h"
#include "display/ShownParts.h"
#include "mime/MimeMessage.h"
#include "outlook/MailAddress.h"
#include "outlook/MailDate.h"
#include "outlook/PropertyIds.h"

#include <QMimeDatabase>
#include <algorithm>
#include <list>

namespace outlook {

namespace {

// Attached e-mails nested deeper than this are kept as .eml files instead of embedded messages.
constexpr int kMaxEmbeddedDepth = 8;
// What a body keeps of a huge text part.
constexpr qsizetype kBodyTextLimit = qsizetype(64) << 20;
// The address type given to the sender and every recipient row.
const QString kSmtp = QStringLiteral("SMTP");

std::u16string U16(const QString& text)
{
    return text.toStdU16String();
}

// Used for text gathered as UTF-8 bytes, such as the joined plain body.
std::u16string U16(const QByteArray& utf8)
{
    return QString::fromUtf8(utf8).toStdU16String();
}

void AddText(PropertyList& list, std::uint16_t id, const QString& text)
{
    list.push_back(UnicodeProperty(id, U16(text)));
}

void AddInteger(PropertyList& list, std::uint16_t id, std::int64_t value)
{
    // Always typed Integer32.
    list.push_back(IntegerProperty(id, PropType::Integer32, value));
}

void AddBoolean(PropertyList& list, std::uint16_t id, bool value)
{
    // Stored as 1 or 0.
    list.push_back(IntegerProperty(id, PropType::Boolean, value ? 1 : 0));
}

// A subject prefix such as "RE: " or "Fwd: ": one to three letters, a colon and a space.
qsizetype SubjectPrefixLength(const QString& subject)
{
    const qsizetype colon = subject.indexOf(u':');
    // Only the first colon counts: "RE: hi" has it at 2, followed by a space, so the length is 4;
    // "Re:hi" (no space), ": x" (colon at 0) and "ABCD: x" (colon at 4) give 0.
    if (colon < 1 || colon > 3 || colon + 1 >= subject.size() || subject[colon + 1] != u' ')
        return 0;
    for (qsizetype i = 0; i < colon; ++i) {
        if (!subject[i].isLetter())
            return 0;
    }
    return colon + 2;
}

void AddSubject(PropertyList& list, const QString& subject)
{
    const qsizetype prefix = SubjectPrefixLength(subject);
    AddText(list, PidTagSubject, subject);
    // With no prefix an empty prefix is still written and the normalised subject is the whole
    // subject.
    AddText(list, PidTagSubjectPrefix, subject.left(prefix));
    AddText(list, PidTagNormalizedSubject, subject.mid(prefix));
}

void AddSender(PropertyList& list, const display::HeaderFieldTexts& header)
{
    std::vector<MailAddress> from = ParseAddressList(header.Text("From"));
    // Sender is read only when From yields no mailbox; only the first mailbox of the chosen field
    // is used, for both the sender and the sent-representing properties.
    if (from.empty())
        from = ParseAddressList(header.Text("Sender"));
    if (from.empty())
        return;
    const MailAddress& sender = from.front();
    AddText(list, PidTagSenderName, sender.Shown());
    AddText(list, PidTagSenderEmailAddress, sender.address);
    AddText(list, PidTagSenderAddressType, kSmtp);
    AddText(list, PidTagSenderSmtpAddress, sender.address);
    AddText(list, PidTagSentRepresentingName, sender.Shown());
    AddText(list, PidTagSentRepresentingEmailAddress, sender.address);
    AddText(list, PidTagSentRepresentingAddressType, kSmtp);
    AddText(list, PidTagSentRepresentingSmtpAddress, sender.address);
}

// The recipient rows of one address header and its display property ("A; B; C").
void AddRecipients(OutlookMessage& message, const display::HeaderFieldTexts& header, const char* field, std::int64_t type,
    std::uint16_t displayId)
{
    QStringList shown;
    for (const MailAddress& address : ParseAddressList(header.Text(field))) {
        OutlookRecipient row;
        // The row id counts rows already in the message, so it runs on across the To, Cc and Bcc
        // calls: two To mailboxes and one Cc get 0, 1 and 2.
        AddInteger(row.properties, PidTagRowid, static_cast<std::int64_t>(message.recipients.size()));
        AddInteger(row.properties, PidTagRecipientType, type);
        AddInteger(row.properties, PidTagObjectType, kObjectTypeMailUser);
        AddInteger(row.properties, PidTagDisplayType, 0);
        AddText(row.properties, PidTagDisplayName, address.Shown());
        AddText(row.properties, PidTagAddressType, kSmtp);
        AddText(row.properties, PidTagEmailAddress, address.address);
        AddText(row.properties, PidTagSmtpAddress, address.address);
        message.recipients.push_back(std::move(row));
        shown << address.Shown();
    }
    // Written even when the field is absent, as empty text.
    AddText(message.properties, displayId, shown.join(QStringLiteral("; ")));
}

void AddTimes(PropertyList& list, const display::HeaderFieldTexts& header, std::int64_t fallbackFileTime)
{
    // A missing or unreadable Date falls back to the caller's time; submission and delivery get
    // the same value.
    const std::int64_t sent = FileTimeFromDateHeader(header.Text("Date")).value_or(fallbackFileTime);
    list.push_back(IntegerProperty(PidTagClientSubmitTime, PropType::Time, sent));
    list.push_back(IntegerProperty(PidTagMessageDeliveryTime, PropType::Time, sent));
}

void AddIdentifiers(PropertyList& list, const display::HeaderFieldTexts& header)
{
    const std::pair<const char*, std::uint16_t> fields[] = {
        {"Message-ID", PidTagInternetMessageId},
        {"In-Reply-To", PidTagInReplyToId},
        {"References", PidTagInternetReferences},
    };
    for (const auto& [name, id] : fields) {
        // Simplifying collapses folded header lines into one; an absent or blank field adds no
        // property.
        const QString value = header.Text(name).simplified();
        if (!value.isEmpty())
            AddText(list, id, value);
    }
}

QString ExtensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // The extension keeps its dot: "a.tar.gz" gives ".gz", while "README" and ".profile" give
    // none.
    return dot <= 0 ? QString() : name.mid(dot);
}

// The name an attachment is saved under: the one the preview shows, else one made from its media type.
QString AttachmentName(const CMimeBody& part, const QByteArray& type, std::size_t number, const QByteArray& charset)
{
    const QString name = display::AttachmentNameOf(part, charset);
    if (!name.isEmpty())
        return name;
    // The number is zero-based, so the third unnamed part of a type whose suffix is "pdf" becomes
    // "attachment3.pdf"; with no known suffix the name has no extension.
    const QString suffix = QMimeDatabase().mimeTypeForName(QString::fromLatin1(type)).preferredSuffix();
    const QString made = QStringLiteral("attachment%1").arg(number + 1);
    return suffix.isEmpty() ? made : made + u'.' + suffix;
}

QByteArray ContentId(const CMimeBody& part)
{
    QByteArray id = QByteArray(part.GetFieldValue("Content-ID")).trimmed();
    // Angle brackets are removed so the id can be matched against "cid:" references in the HTML.
    if (id.startsWith('<') && id.endsWith('>'))
        id = id.sliced(1, id.size() - 2);
    return id;
}

OutlookMessage BuildMessage(const std::shared_ptr<display::EmailOutline>& email, std::int64_t fallbackFileTime, int depth);

// An attachment's data: decoded now when small or an attached e-mail, else read from the email when written.
MapiProperty AttachmentData(const std::shared_ptr<display::EmailOutline>& email, const CMimeBody& part, bool whole)
{
    // The reader holds its own share of the outline, so it stays usable after this function
    // returns; the part lives inside that outline's message.
    const auto read = [email, &part](const std::function<bool(std::string_view)>& sink) {
        return email->DecodeContent(
            part, [&sink](QByteArrayView piece) { return sink(std::string_view(piece.data(), size_t(piece.size()))); });
    };
    auto streamed = std::make_shared<StreamedBytes>();
    // Attached e-mails are always decoded whole, because their bytes are parsed at once; other
    // parts are decoded now only up to kStreamedAttachment encoded bytes.
    if (whole || email->EncodedSize(part) <= kStreamedAttachment) {
        std::string content;
        read([&content](std::string_view piece) {
            content.append(piece);
            return true;
        });
        return BinaryProperty(PidTagAttachDataBinary, std::move(content));
    }
    // A larger part is decoded once here only to count its decoded size, which the size property
    // and the writer's stream entry need before any byte is written; the writer decodes it again
    // and checks the count.
    read([&streamed](std::string_view piece) {
        streamed->size += piece.size();
        return true;
    });
    streamed->read = read;
    return StreamedBinaryProperty(PidTagAttachDataBinary, std::move(streamed));
}

OutlookAttachment MakeAttachment(const std::shared_ptr<display::EmailOutline>& email, const CMimeBody& part,
    const QByteArray& html, const QByteArray& charset, std::size_t number, std::int64_t fallbackFileTime, int depth)
{
    OutlookAttachment attachment;
    PropertyList& list = attachment.properties;
    const QByteArray type = display::ContentType(part);
    // At depth kMaxEmbeddedDepth or deeper an attached e-mail is kept as an ordinary by-value
    // attachment holding its bytes.
    const bool embedded = type == "message/rfc822" && depth < kMaxEmbeddedDepth;
    MapiProperty data = AttachmentData(email, part, embedded);
    AddInteger(list, PidTagAttachNumber, static_cast<std::int64_t>(number));
    AddInteger(list, PidTagObjectType, kObjectTypeAttachment);
    AddInteger(list, PidTagRenderingPosition, -1);
    AddInteger(list, PidTagAttachSize,
        static_cast<std::int64_t>(data.streamed ? data.streamed->size : data.bytes.size()));
    AddText(list, PidTagAttachMimeTag, QString::fromLatin1(type));
    if (embedded) {
        // The inner outline is made from a copy of the decoded bytes, so the data property can be
        // emptied and is not attached beside the embedded message.
        const auto inner = std::make_shared<display::EmailOutline>(display::MailRange(QByteArray::fromStdString(data.bytes)));
        data = MapiProperty();
        attachment.embedded = std::make_unique<OutlookMessage>(BuildMessage(inner, fallbackFileTime, depth + 1));
        const MapiProperty* subject = FindProperty(attachment.embedded->properties, PidTagSubject);
        AddInteger(list, PidTagAttachMethod, kAttachEmbeddedMessage);
        // The display name is the embedded message's subject, or empty when it has none.
        list.push_back(UnicodeProperty(PidTagDisplayName, subject ? subject->text : std::u16string()));
        return attachment;
    }
    const QString name = AttachmentName(part, type, number, charset);
    AddInteger(list, PidTagAttachMethod, kAttachByValue);
    AddText(list, PidTagDisplayName, name);
    AddText(list, PidTagAttachLongFilename, name);
    AddText(list, PidTagAttachFilename, name);
    AddText(list, PidTagAttachExtension, ExtensionOf(name));
    const QByteArray contentId = ContentId(part);
    if (!contentId.isEmpty()) {
        AddText(list, PidTagAttachContentId, QString::fromUtf8(contentId));
        // An image the HTML body shows is hidden from the attachment list.
        const bool inline_ = html.contains("cid:" + contentId);
        AddBoolean(list, PidTagAttachmentHidden, inline_);
        if (inline_)
            AddInteger(list, PidTagAttachFlags, kAttachFlagRenderedInBody);
    }
    // The data property goes last, after the descriptive properties.
    list.push_back(std::move(data));
    return attachment;
}

bool Contains(const std::vector<const CMimeBody*>& parts, const CMimeBody* part)
{
    return std::find(parts.begin(), parts.end(), part) != parts.end();
}

// The plain-text alternatives the preview passed over for a richer one: Outlook keeps them as the plain body.
void CollectPlainAlternatives(const CMimeBody& body, const std::vector<const CMimeBody*>& shown,
    std::vector<const CMimeBody*>& plain)
{
    // Only the children of a multipart/alternative contribute, but the recursion enters every
    // child so nested alternatives are found; parts already shown or collected are skipped.
    const bool alternative = display::ContentType(body) == "multipart/alternative";
    for (const auto& child : body.GetParts()) {
        if (alternative) {
            for (const CMimeBody* part : display::ShownTextParts(*child)) {
                if (display::ContentType(*part) == "text/plain" && !Contains(shown, part) && !Contains(plain, part))
                    plain.push_back(part);
            }
        }
        CollectPlainAlternatives(*child, shown, plain);
    }
}

QByteArray JoinedText(const std::vector<const CMimeBody*>& parts)
{
    QByteArray text;
    for (const CMimeBody* part : parts)
        text += (text.isEmpty() ? QByteArray() : QByteArrayLiteral("\r\n")) + display::PartTextUtf8(*part);
    return text;
}

// The bodies and attachments of a parsed e-mail. The parts the preview shows are the text: its first HTML
// part the HTML body, its other parts (or, beside HTML, the plain alternatives) the plain body. Every other
// leaf is an attachment.
void AddContent(OutlookMessage& message, const std::shared_ptr<display::EmailOutline>& email, const QByteArray& charset,
    std::int64_t fallbackFileTime, int depth)
{
    // Each shown text is held to kBodyTextLimit, 64 << 20 bytes, that is 64 MiB.
    email->LoadShownTexts(kBodyTextLimit);
    CMimeMessage& mime = email->Message();
    const std::vector<const CMimeBody*> shown = display::ShownTextParts(mime);
    // Only the first shown HTML part is the HTML body; a further shown HTML part is in neither
    // body and so becomes an attachment below.
    const auto html = std::find_if(shown.begin(), shown.end(),
        [](const CMimeBody* part) { return display::ContentType(*part) == "text/html"; });
    std::vector<const CMimeBody*> plain;
    for (const CMimeBody* part : shown) {
        if (display::ContentType(*part) != "text/html")
            plain.push_back(part);
    }
    // When every shown part is HTML, the plain body comes from the text/plain alternatives the
    // preview passed over.
    if (plain.empty())
        CollectPlainAlternatives(mime, shown, plain);
    const QByteArray htmlBytes = html == shown.end() ? QByteArray() : display::PartTextUtf8(**html);
    // A plain body is written when there is plain text or no HTML at all, so an e-mail with
    // nothing shown still gets an empty body.
    if (!plain.empty() || html == shown.end())
        message.properties.push_back(UnicodeProperty(PidTagBody, U16(JoinedText(plain))));
    if (html != shown.end()) {
        // The HTML body is stored as UTF-8 bytes, with the code page marking them so.
        message.properties.push_back(BinaryProperty(PidTagHtml, htmlBytes.toStdString()));
        AddInteger(message.properties, PidTagInternetCodepage, kCodepageUtf8);
    }
    std::list<CMimeBody*> leaves;
    mime.GetBodyPartList(leaves);
    for (const CMimeBody* leaf : leaves) {
        // Every leaf outside both bodies becomes an attachment, numbered by its position in the
        // attachment list.
        const bool text = (html != shown.end() && leaf == *html) || Contains(plain, leaf);
        if (!text) {
            message.attachments.push_back(MakeAttachment(
                email, *leaf, htmlBytes, charset, message.attachments.size(), fallbackFileTime, depth));
        }
    }
}

QByteArrayView HeaderBlock(QByteArrayView data)
{
    const qsizetype end = data.indexOf(QByteArrayView("\r\n\r\n"));
    // The block ends after the CR LF of the last header line; with no blank line the whole data is
    // taken.
    return end < 0 ? data : data.first(end + 2);
}

// What no parser reads is kept as the text of the message: the email with CR LF line ends, up to limit bytes.
QByteArray UnparsedText(const display::EmailOutline& email, qsizetype limit)
{
    QByteArray text;
    email.Normalised([&](QByteArrayView piece) {
        // Gathering stops at limit + 2 bytes, leaving room for a leading CR LF to be stripped:
        // with a limit of 10 and text starting "\r\n", 12 bytes are kept, 2 removed, 10 returned.
        text.append(piece.first(std::min(piece.size(), limit + 2 - text.size())));
        return text.size() < limit + 2;
    });
    while (text.startsWith("\r\n"))
        text.remove(0, 2);
    text.truncate(limit);
    return text;
}

OutlookMessage BuildMessage(const std::shared_ptr<display::EmailOutline>& email, std::int64_t fallbackFileTime, int depth)
{
    // The header parser ends the header at a line that starts with CR, so a leading line break would hide it.
    QByteArrayView blocks(email->HeaderBlocks());
    // Removing leading line breaks lets the header parser and HeaderBlock start at the first
    // field.
    while (blocks.startsWith("\r\n"))
        blocks = blocks.sliced(2);

    OutlookMessage message;
    PropertyList& list = message.properties;
    AddText(list, PidTagMessageClass, QStringLiteral("IPM.Note"));
    CMimeMessage& mime = email->Message();
    const display::HeaderFieldTexts header(mime);
    AddSubject(list, header.Text("Subject"));
    AddSender(list, header);
    AddTimes(list, header, fallbackFileTime);
    AddIdentifiers(list, header);
    AddText(list, PidTagTransportMessageHeaders, display::Utf8OrAnsiToWide(HeaderBlock(blocks)));
    AddRecipients(message, header, "To", kRecipientTo, PidTagDisplayTo);
    AddRecipients(message, header, "Cc", kRecipientCc, PidTagDisplayCc);
    AddRecipients(message, header, "Bcc", kRecipientBcc, PidTagDisplayBcc);
    // An e-mail the MIME parser could not read has no attachments; its whole text, with CR LF line
    // ends and up to the limit, becomes the plain body.
    if (email->Parsed())
        AddContent(message, email, header.Charset(), fallbackFileTime, depth);
    else
        list.push_back(
            UnicodeProperty(PidTagBody, U16(display::TextToUtf8(UnparsedText(*email, kBodyTextLimit), QByteArray()))));
    const bool hasAttachments = !message.attachments.empty();
    // Every built message is marked read; the has-attachments flag and boolean follow the
    // attachment list.
    AddInteger(list, PidTagMessageFlags, kMessageFlagRead | (hasAttachments ? kMessageFlagHasAttach : 0));
    AddBoolean(list, PidTagHasAttachments, hasAttachments);
    return message;
}

} // namespace

OutlookMessage BuildOutlookMessage(std::string_view rawEmail, std::int64_t fallbackFileTime)
{
    // A copy: large attachments are read from it again when the message is written.
    const auto email = std::make_shared<display::EmailOutline>(
        display::MailRange(QByteArray(rawEmail.data(), static_cast<qsizetype>(rawEmail.size()))));
    return BuildMessage(email, fallbackFileTime, 0);
}

OutlookMessage BuildOutlookMessage(const std::shared_ptr<display::EmailOutline>& email, std::int64_t fallbackFileTime)
{
    // The caller's outline is shared with any streamed attachment readers, which keep it alive
    // while the message is written.
    return BuildMessage(email, fallbackFileTime, 0);
}

} // namespace outlook
