#include "export/MsgDocument.h"

#include "outlook/MailDate.h"
#include "outlook/MsgWriter.h"
#include "outlook/OutlookMessageBuilder.h"

bool WriteMsgDocument(const ExportedEmail& email, const QDateTime& mailboxTime, QFile& file)
{
    const std::int64_t fallback = outlook::FileTimeFromMboxLine(email.fromLine.trimmed())
        .value_or(outlook::FileTimeFromUnixMilliseconds(mailboxTime.toMSecsSinceEpoch()));
    // The Outlook model holds every part's bytes, so the email is read whole here.
    const QByteArray bytes = email.range.Slice(0, static_cast<qsizetype>(email.range.Size()));
    const outlook::OutlookMessage message = outlook::BuildOutlookMessage(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), fallback);
    return outlook::WriteMsgFile(message, file.handle());
}
