#include "outlook/OutlookMessageBuilder.h"

#include "display/AttachmentNames.h"
#include "display/HeaderText.h"
#include "display/LineEnds.h"
#include "display/PartText.h"
#include "mime/MimeMessage.h"
#include "outlook/MailAddress.h"
#include "outlook/MailDate.h"
#include "outlook/PropertyIds.h"

#include <QMimeDatabase>
#include <list>

namespace outlook {

namespace {

// Attached e-mails nested deeper than this are kept as .eml files instead of embedded messages.
constexpr int kMaxEmbeddedDepth = 8;
const QString kSmtp = QStringLiteral("SMTP");

std::u16string U16(const QString& text)
{
    return text.toStdU16String();
}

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
    list.push_back(IntegerProperty(id, PropType::Integer32, value));
}

void AddBoolean(PropertyList& list, std::uint16_t id, bool value)
{
    list.push_back(IntegerProperty(id, PropType::Boolean, value ? 1 : 0));
}

// A subject prefix such as "RE: " or "Fwd: ": one to three letters, a colon and a space.
qsizetype SubjectPrefixLength(const QString& subject)
{
    const qsizetype colon = subject.indexOf(u':');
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
    AddText(list, PidTagSubjectPrefix, subject.left(prefix));
    AddText(list, PidTagNormalizedSubject, subject.mid(prefix));
}

void AddSender(PropertyList& list, const CMimeHeader& header)
{
    std::vector<MailAddress> from = ParseAddressList(HeaderFieldText(header, "From"));
    if (from.empty())
        from = ParseAddressList(HeaderFieldText(header, "Sender"));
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
void AddRecipients(OutlookMessage& message, const CMimeHeader& header, const char* field, std::int64_t type,
    std::uint16_t displayId)
{
    QStringList shown;
    for (const MailAddress& address : ParseAddressList(HeaderFieldText(header, field))) {
        OutlookRecipient row;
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
    AddText(message.properties, displayId, shown.join(QStringLiteral("; ")));
}

void AddTimes(PropertyList& list, const CMimeHeader& header, std::int64_t fallbackFileTime)
{
    const std::int64_t sent = FileTimeFromDateHeader(HeaderFieldText(header, "Date")).value_or(fallbackFileTime);
    list.push_back(IntegerProperty(PidTagClientSubmitTime, PropType::Time, sent));
    list.push_back(IntegerProperty(PidTagMessageDeliveryTime, PropType::Time, sent));
}

void AddIdentifiers(PropertyList& list, const CMimeHeader& header)
{
    const std::pair<const char*, std::uint16_t> fields[] = {
        {"Message-ID", PidTagInternetMessageId},
        {"In-Reply-To", PidTagInReplyToId},
        {"References", PidTagInternetReferences},
    };
    for (const auto& [name, id] : fields) {
        const QString value = HeaderFieldText(header, name).simplified();
        if (!value.isEmpty())
            AddText(list, id, value);
    }
}

QString ExtensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot <= 0 ? QString() : name.mid(dot);
}

// The name an attachment is saved under: its own, else one made from its media type.
QString AttachmentName(const CMimeBody& part, const QByteArray& type, std::size_t number)
{
    QString name = AttachmentNameOf(part);
    if (name.isEmpty())
        name = Utf8OrAnsiToWide(QByteArrayView(part.GetFilename()));
    if (!name.isEmpty())
        return name;
    const QString suffix = QMimeDatabase().mimeTypeForName(QString::fromLatin1(type)).preferredSuffix();
    name = QStringLiteral("attachment%1").arg(number + 1);
    return suffix.isEmpty() ? name : name + u'.' + suffix;
}

QByteArray ContentId(const CMimeBody& part)
{
    QByteArray id = PartFieldBytes(part, "Content-ID");
    if (id.startsWith('<') && id.endsWith('>'))
        id = id.sliced(1, id.size() - 2);
    return id;
}

OutlookMessage BuildMessage(std::string_view rawEmail, std::int64_t fallbackFileTime, int depth);

std::string_view ContentView(const CMimeBody& part)
{
    return part.GetContent() ? std::string_view(part.GetContent(), static_cast<std::size_t>(part.GetContentLength()))
                             : std::string_view();
}

OutlookAttachment MakeAttachment(const CMimeBody& part, const QByteArray& type, const QByteArray& html,
    std::size_t number, std::int64_t fallbackFileTime, int depth)
{
    OutlookAttachment attachment;
    PropertyList& list = attachment.properties;
    AddInteger(list, PidTagAttachNumber, static_cast<std::int64_t>(number));
    AddInteger(list, PidTagObjectType, kObjectTypeAttachment);
    AddInteger(list, PidTagRenderingPosition, -1);
    AddInteger(list, PidTagAttachSize, part.GetContentLength());
    AddText(list, PidTagAttachMimeTag, QString::fromLatin1(type));
    if (type == "message/rfc822" && depth < kMaxEmbeddedDepth) {
        attachment.embedded = std::make_unique<OutlookMessage>(
            BuildMessage(ContentView(part), fallbackFileTime, depth + 1));
        const MapiProperty* subject = FindProperty(attachment.embedded->properties, PidTagSubject);
        AddInteger(list, PidTagAttachMethod, kAttachEmbeddedMessage);
        list.push_back(UnicodeProperty(PidTagDisplayName, subject ? subject->text : std::u16string()));
        return attachment;
    }
    const QString name = AttachmentName(part, type, number);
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
    list.push_back(BinaryProperty(PidTagAttachDataBinary, std::string(ContentView(part))));
    return attachment;
}

// The bodies and attachments of a parsed e-mail: the first shown HTML leaf is the HTML body, the other
// shown text leaves make the plain body, every other leaf is an attachment.
void AddContent(OutlookMessage& message, CMimeMessage& mime, std::int64_t fallbackFileTime, int depth)
{
    std::list<CMimeBody*> leaves;
    mime.GetBodyPartList(leaves);
    const CMimeBody* html = nullptr;
    QByteArray plain;
    std::vector<const CMimeBody*> attached;
    for (const CMimeBody* leaf : leaves) {
        if (!IsShownTextPart(*leaf)) {
            attached.push_back(leaf);
        } else if (PartContentType(*leaf) == "text/html") {
            if (html)
                attached.push_back(leaf);
            else
                html = leaf;
        } else {
            plain += (plain.isEmpty() ? QByteArray() : QByteArray("\r\n")) + PartTextUtf8(*leaf);
        }
    }
    const QByteArray htmlBytes = html ? PartTextUtf8(*html) : QByteArray();
    if (!plain.isEmpty() || !html)
        message.properties.push_back(UnicodeProperty(PidTagBody, U16(plain)));
    if (html) {
        message.properties.push_back(BinaryProperty(PidTagHtml, htmlBytes.toStdString()));
        AddInteger(message.properties, PidTagInternetCodepage, kCodepageUtf8);
    }
    for (const CMimeBody* part : attached) {
        message.attachments.push_back(MakeAttachment(*part, PartContentType(*part), htmlBytes,
            message.attachments.size(), fallbackFileTime, depth));
    }
}

QByteArrayView HeaderBlock(QByteArrayView data)
{
    const qsizetype end = data.indexOf(QByteArrayView("\r\n\r\n"));
    return end < 0 ? data : data.first(end + 2);
}

OutlookMessage BuildMessage(std::string_view rawEmail, std::int64_t fallbackFileTime, int depth)
{
    // Used in place unless its line ends need mending.
    QByteArray normalised = QByteArray::fromRawData(rawEmail.data(), static_cast<qsizetype>(rawEmail.size()));
    if (!HasCrLfBeforeNul(normalised))
        NormalizeLineEnds(normalised);
    QByteArrayView data(normalised);
    // The header parser ends the header at a line that starts with CR, so a leading line break would hide it.
    while (data.startsWith("\r\n"))
        data = data.sliced(2);

    OutlookMessage message;
    PropertyList& list = message.properties;
    AddText(list, PidTagMessageClass, QStringLiteral("IPM.Note"));
    CMimeMessage mime;
    const bool parsed = mime.Load(data.constData(), data.size()) > 0;
    AddSubject(list, HeaderFieldText(mime, "Subject"));
    AddSender(list, mime);
    AddTimes(list, mime, fallbackFileTime);
    AddIdentifiers(list, mime);
    AddText(list, PidTagTransportMessageHeaders, Utf8OrAnsiToWide(HeaderBlock(data)));
    AddRecipients(message, mime, "To", kRecipientTo, PidTagDisplayTo);
    AddRecipients(message, mime, "Cc", kRecipientCc, PidTagDisplayCc);
    AddRecipients(message, mime, "Bcc", kRecipientBcc, PidTagDisplayBcc);
    if (parsed)
        AddContent(message, mime, fallbackFileTime, depth);
    else // what no parser reads is kept as the text of the message
        list.push_back(UnicodeProperty(PidTagBody, U16(TextToUtf8(data.toByteArray(), QByteArray()))));
    const bool hasAttachments = !message.attachments.empty();
    AddInteger(list, PidTagMessageFlags, kMessageFlagRead | (hasAttachments ? kMessageFlagHasAttach : 0));
    AddBoolean(list, PidTagHasAttachments, hasAttachments);
    return message;
}

} // namespace

OutlookMessage BuildOutlookMessage(std::string_view rawEmail, std::int64_t fallbackFileTime)
{
    return BuildMessage(rawEmail, fallbackFileTime, 0);
}

} // namespace outlook
