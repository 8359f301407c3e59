#include "export/ExportedEmail_p.h"

#include "display/AttachmentNames.h"
#include "display/ImmMarkers.h"
#include "export/ExportEmailBytes.h"

namespace exports {

bool LoadExportedEmail(const ScannedFileEntry& entry, int64_t index, ExportedEmail& email)
{
    email = ExportedEmail();
    email.nNumber = index + 1;
    if (!ReadExportEmail(entry, index, email.bytes, &email.fromLine))
        return false;
    if (entry.bIsImm) {
        QStringList immPaths;
        display::CollectImFilePaths(email.bytes, immPaths);
        QByteArray normalised = email.bytes;
        email.summary = display::ReadEmailSummary(normalised, true, immPaths);
        for (const QString& path : immPaths)
            email.vecAttachments.append(display::ImmAttachmentRow(path));
    } else {
        // Only the header lines are copied and parsed: an attachment may be huge.
        QByteArray headers;
        email.summary = display::ReadMboxEmailSummary(email.bytes, headers);
        email.vecAttachments = display::AttachmentNamesOf(std::move(headers));
    }
    return true;
}

} // namespace exports
