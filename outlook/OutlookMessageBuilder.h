#pragma once
#include "outlook/OutlookMessage.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace display {
class EmailOutline;
}

namespace outlook {

// Turns one e-mail (its raw bytes, without an mbox "From " line) into an Outlook message: its header
// fields, bodies, recipients and attachments as properties, read the way the preview reads them. An
// attached e-mail becomes an embedded message. fallbackFileTime (FILETIME ticks) stands for the time
// sent when the Date header is missing or no date. Any bytes give a message; nothing is skipped.
OutlookMessage BuildOutlookMessage(std::string_view rawEmail, std::int64_t fallbackFileTime);
// The same for an email read in pieces from its outline: never held whole, its text decoded, and an
// attachment larger than kStreamedAttachment decoded again from the email when the message is written (the
// outline and its email must stay until then).
OutlookMessage BuildOutlookMessage(
    const std::shared_ptr<display::EmailOutline>& email, std::int64_t fallbackFileTime);
inline constexpr std::uint64_t kStreamedAttachment = std::uint64_t(1) << 20;

} // namespace outlook
