#pragma once
#include "display/EmailAttachments.h"

#include <QByteArrayView>
#include <QString>
#include <vector>

namespace display {

// The attachments of an .imm email, one per "[%ImFilePath%]" marker in the order of the preview's rows:
// the file the marker names, read from folder (the Attachments folder beside the container) without
// following a link. A file that is not there, or is not a plain file, gives its row with bFound false.
std::vector<EmailAttachment> ImmAttachmentsOf(QByteArrayView email, const QString& folder);

} // namespace display
