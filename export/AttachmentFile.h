#pragma once
#include "display/EmailAttachments.h"

#include <QString>

namespace exports {

// Writes the attachment into folder under its name made safe ("attachment" when nothing is left of it), as
// "name (2).ext" and so on when the name is taken; nothing existing is replaced and a file that could not be
// written whole is removed. The path written, "" on failure.
QString WriteAttachmentFile(const QString& folder, const display::EmailAttachment& attachment);

} // namespace exports
