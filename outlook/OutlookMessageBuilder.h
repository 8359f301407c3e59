#pragma once
#include "outlook/OutlookMessage.h"

#include <cstdint>
#include <string_view>

class EmailOutline;

namespace outlook {

// Turns one e-mail (its raw bytes, without an mbox "From " line) into an Outlook message: its header
// fields, bodies, recipients and attachments as properties, read the way the preview reads them. An
// attached e-mail becomes an embedded message. fallbackFileTime (FILETIME ticks) stands for the time
// sent when the Date header is missing or no date. Any bytes give a message; nothing is skipped.
OutlookMessage BuildOutlookMessage(std::string_view rawEmail, std::int64_t fallbackFileTime);
// The same for an email read in pieces from its outline: only its text and attachments are decoded, never
// its raw bytes held whole.
OutlookMessage BuildOutlookMessage(EmailOutline& email, std::int64_t fallbackFileTime);

} // namespace outlook
