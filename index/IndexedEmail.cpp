/*
 * Turns one email's raw bytes into an IndexedEmail. The list-row fields come from the display
 * summary readers. Cc, Message-ID, readable text and attachment media types come from a
 * CMimeMessage parsed from the same bytes. IMM emails take their attachment names from the markers
 * the IMM summary reader collected; other emails have them read from the bytes.
 */
#include "index/IndexedEmail.h"

#include "display/AttachmentNames.h"
#include "display/EmailSummary.h"
#include "display/HeaderText.h"
#include "display/ImmMarkers.h"
#include "display/PartText.h"
#include "index/MailDate.h"
#include "mime/MimeMessage.h"

#include <list>

namespace mailindex {

namespace {

QString FieldText(const CMimeBody& message, const char* name)
{
    const CMimeHeaderField* field = message.FindField(name);
    // A missing field gives an empty string, so an email without Cc indexes no Cc text.
    return field ? display::Utf8OrAnsiToWide(QByteArrayView(field->GetValueString())) : QString();
}

QByteArray MessageIdOf(const CMimeBody& message)
{
    const CMimeHeaderField* field = message.FindField("Message-ID");
    if (!field)
        return QByteArray();
    QByteArray id = QByteArray::fromStdString(field->GetValueString()).trimmed();
    // Only an enclosing pair is stripped: " <a@b> " becomes "a@b", but "<a@b" stays as it is after
    // trimming.
    if (id.startsWith('<') && id.endsWith('>'))
        id = id.sliced(1, id.size() - 2);
    return id;
}

QStringList AttachmentTypesOf(CMimeBody& message)
{
    std::list<CMimeBody*> parts;
    message.GetBodyPartList(parts);
    QStringList types;
    for (const CMimeBody* part : parts) {
        const CMimeHeaderField* field = part->FindField("Content-Type");
        // A part without a Content-Type field is skipped even when it is an attachment.
        if (!field || !part->IsAttachment())
            continue;
        std::string type;
        field->GetValueWithoutParameters(type);
        types.append(QString::fromLatin1(QByteArray::fromStdString(type).trimmed().toLower()));
    }
    return types;
}

} // namespace

IndexedEmail ReadIndexedEmail(QByteArray bytes, int64_t index, bool bIsImm)
{
    IndexedEmail email;
    QStringList markers;
    // The row is the list's own, so a mailbox with an index lists from it; bytes have CR LF line ends now.
    EmailSummary summary =
        bIsImm ? display::ReadImmEmailSummary(bytes, markers) : display::ReadEmailSummary(bytes, false, {});
    email.row.strTo = std::move(summary.strTo);
    email.row.strFrom = std::move(summary.strFrom);
    email.row.strSubject = std::move(summary.strSubject);
    email.row.strDate = std::move(summary.strDate);
    email.row.bHasAttachment = summary.bHasAttachment;
    email.row.nItemData = index;
    // date stays empty when the Date text does not parse.
    email.date = ParseMailDate(email.row.strDate);

    QByteArrayView data(bytes);
    // The leading CR LF is cut before the MIME parse so the headers start at the first byte; the
    // summary readers above were given the uncut bytes.
    if (data.startsWith("\r\n"))
        data = data.sliced(2);
    CMimeMessage message;
    message.Load(data.data(), data.size());
    email.strCc = FieldText(message, "Cc");
    email.messageId = MessageIdOf(message);
    email.strText = display::ReadableText(message);
    email.attachmentTypes = AttachmentTypesOf(message);
    if (bIsImm) {
        for (const QString& marker : markers)
            email.attachmentNames.append(display::ImmAttachmentRow(marker));
    } else {
        email.attachmentNames = display::AttachmentNamesOf(data.toByteArray());
    }
    return email;
}

} // namespace mailindex
