#pragma once
#include "outlook/MapiProperty.h"

#include <memory>
#include <vector>

namespace outlook {

struct OutlookMessage;

// One row of the recipient table.
struct OutlookRecipient {
    PropertyList properties;
};

// One row of the attachment table. A file attachment carries its bytes as a binary property; an attached
// e-mail (message/rfc822) is an embedded message instead.
struct OutlookAttachment {
    PropertyList properties;
    std::unique_ptr<OutlookMessage> embedded;
};

// An e-mail as Outlook stores it: the message's own properties, its recipients and its attachments. The
// .msg and the .pst writers both take this model.
struct OutlookMessage {
    PropertyList properties;
    std::vector<OutlookRecipient> recipients;
    std::vector<OutlookAttachment> attachments;
};

} // namespace outlook
