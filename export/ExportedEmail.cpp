#include "export/ExportedEmail.h"

#include "display/AttachmentNames.h"
#include "display/ImmMarkers.h"
#include "export/ExportEmailBytes.h"

bool LoadExportedEmail(const ScannedFileEntry& entry, int64_t index, ExportedEmail& email)
{
    email = ExportedEmail();
    email.nNumber = index + 1;
    if (!ExportEmailRange(entry, index, email.range, &email.fromLine))
        return false;
    // Only the header lines are kept and parsed: an attachment may be huge.
    email.outline = std::make_shared<EmailOutline>(email.range);
    CMimeMessage& message = email.outline->Message();
    if (entry.bIsImm) {
        QStringList immPaths;
        CollectImFilePaths(email.range, immPaths);
        email.summary = SummaryOfMessage(message, true, immPaths);
        for (const QString& path : immPaths)
            email.vecAttachments.append(ImmAttachmentRow(path));
    } else {
        email.summary = SummaryOfMessage(message, false, {});
        email.vecAttachments = AttachmentNamesOfMessage(message);
    }
    return true;
}

std::shared_ptr<EmailOutline> OutlineOf(const ExportedEmail& email)
{
    return email.outline ? email.outline : std::make_shared<EmailOutline>(email.range);
}
