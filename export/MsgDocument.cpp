/*
 * Writes one exported email as an Outlook item: the builder turns its bytes into a message, and
 * the writer puts it into the open file.
 */
#include "export/MsgDocument_p.h"

#include "outlook/MailDate.h"
#include "outlook/MsgWriter.h"
#include "outlook/OutlookMessageBuilder.h"

namespace exports {

bool WriteMsgDocument(const ExportedEmail& email, const QDateTime& mailboxTime, QFile& file)
{
    // The From line's date wins when it parses, else mailboxTime.
    const std::int64_t fallback = outlook::FileTimeFromMboxLine(email.fromLine.trimmed())
        .value_or(outlook::FileTimeFromUnixMilliseconds(mailboxTime.toMSecsSinceEpoch()));
    const outlook::OutlookMessage message = outlook::BuildOutlookMessage(
        std::string_view(email.bytes.constData(), static_cast<std::size_t>(email.bytes.size())), fallback);
    return outlook::WriteMsgFile(message, file.handle());
}

} // namespace exports
