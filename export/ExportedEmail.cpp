#include "export/ExportedEmail_p.h"

#include "display/AttachmentNames.h"
#include "display/ImmMarkers.h"
#include "export/ExportEmailBytes.h"

namespace exports {

bool LoadExportedEmail(const ScannedFileEntry& entry, int64_t index, ExportedEmail& email)
{
    email = ExportedEmail();
    email.nNumber = index + 1;
    if (!ExportEmailRange(entry, index, email.range, &email.fromLine))
        return false;
    // Only the header lines are kept and parsed: an attachment may be huge.
    email.outline = std::make_shared<display::EmailOutline>(email.range);
    CMimeMessage& message = email.outline->Message();
    if (entry.bIsImm) {
        QStringList immPaths;
        display::CollectImFilePaths(email.range, immPaths);
        email.summary = display::SummaryOfMessage(message, true, immPaths);
        for (const QString& path : immPaths)
            email.vecAttachments.append(display::ImmAttachmentRow(path));
    } else {
        email.summary = display::SummaryOfMessage(message, false, {});
        email.vecAttachments = display::AttachmentNamesOfMessage(message);
    }
    return true;
}

std::shared_ptr<display::EmailOutline> OutlineOf(const ExportedEmail& email)
{
    return email.outline ? email.outline : std::make_shared<display::EmailOutline>(email.range);
}

} // namespace exports
