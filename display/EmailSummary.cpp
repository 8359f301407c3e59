#include "display/EmailSummary.h"

#include "display/HeaderBlocks_p.h"
#include "display/HeaderText.h"
#include "display/ImmMarkers.h"
#include "display/LineEnds.h"
#include "mime/MimeMessage.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <string_view>

namespace display {

namespace {

bool HasAttachmentPart(CMimeMessage& message)
{
    std::list<CMimeBody*> parts;
    message.GetBodyPartList(parts);
    for (const CMimeBody* part : parts) {
        if (part->IsAttachment())
            return true;
    }
    return false;
}

// The fields a row is made from: its four texts, and what tells the parts, their charset and attachments.
bool IsRowField(std::string_view name)
{
    static constexpr std::string_view kNames[] = {"To", "From", "Subject", "Date", "Content-Type", "Content-Disposition"};
    return std::any_of(std::begin(kNames), std::end(kNames),
        [name](std::string_view wanted) { return mime::MimeFieldNameIs(name, wanted); });
}

// The summary of an email with CR LF line ends.
EmailSummary SummaryOf(QByteArrayView data, bool bIsImm, const QStringList& immAttachments)
{
    // The header parser ends the header at a line that starts with CR, so a leading line break would hide it.
    if (data.startsWith("\r\n"))
        data = data.sliced(2);
    // Only the header fields and the parts' headers are read; contents are never decoded here.
    CMimeMessage message;
    message.LoadHeadersOnly(data.data(), data.size(), IsRowField);
    return SummaryOfMessage(message, bIsImm, immAttachments);
}

} // namespace

EmailSummary SummaryOfMessage(CMimeMessage& message, bool bIsImm, const QStringList& immAttachments)
{
    EmailSummary summary;
    HeaderFieldTexts fields(message);
    summary.strTo = fields.Text("To");
    summary.strFrom = fields.Text("From");
    summary.strSubject = fields.Text("Subject");
    summary.strDate = fields.Text("Date");
    summary.bHasAttachment = bIsImm ? !immAttachments.isEmpty() : HasAttachmentPart(message);
    return summary;
}

EmailSummary ReadEmailSummary(QByteArray& buffer, bool bIsImm, const QStringList& immAttachments)
{
    if (LineEndFixOf(buffer) != LineEndFix::None)
        NormalizeLineEnds(buffer);
    return SummaryOf(buffer, bIsImm, immAttachments);
}

EmailSummary ReadMboxEmailSummary(QByteArrayView raw, QByteArray& scratch)
{
    CopyHeaderBlocks(raw, scratch);
    return SummaryOf(scratch, false, {});
}

EmailSummary ReadImmEmailSummary(QByteArray& buffer, QStringList& markers)
{
    CollectImFilePaths(buffer, markers);
    EmailSummary summary = ReadEmailSummary(buffer, true, markers);
    TakeMissingRawFields(summary, buffer);
    return summary;
}

void TakeMissingRawFields(EmailSummary& summary, QByteArrayView email)
{
    if (summary.strFrom.isEmpty())
        summary.strFrom = FindRawHeaderLine(email, "From");
    if (summary.strSubject.isEmpty())
        summary.strSubject = FindRawHeaderLine(email, "Subject");
    if (summary.strTo.isEmpty())
        summary.strTo = FindRawHeaderLine(email, "To");
}

} // namespace display
