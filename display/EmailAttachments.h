#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

struct ScannedFileEntry;

namespace display {

// One attachment of an email: the name its row shows and its decoded bytes.
struct EmailAttachment {
    QString strName;
    QByteArray content;
    bool bFound = true; // false for an .imm attachment whose file is missing beside the container
};

// The attachments of an email's bytes (separator removed), in the order of the preview's attachment rows.
// Empty when there are none or the decoded contents do not fit in memory.
std::vector<EmailAttachment> AttachmentsOf(QByteArray data);

// The attachments of email bytes read from a scanned file: its MIME attachments, or for an .imm
// container the files its markers name in the Attachments folder beside it (ImmAttachmentsOf).
std::vector<EmailAttachment> AttachmentsOf(const ScannedFileEntry& file, QByteArray data);

} // namespace display
