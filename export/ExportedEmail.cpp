#include "export/ExportedEmail_p.h"

#include "display/AttachmentNames.h"
#include "display/ImmMarkers.h"
#include "export/ExportEmailBytes.h"

namespace exports {

namespace {

constexpr qsizetype kRawFieldsWindow = 16 * 1024 * 1024;

} // namespace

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
        // The list's rule; the raw lines lie near the top, so a huge email is not read whole for them.
        display::TakeMissingRawFields(email.summary, email.range.Slice(0, kRawFieldsWindow));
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
