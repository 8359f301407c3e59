#pragma once
#include "display/EmailOutline.h"
#include "display/EmailSummary.h"
#include "display/MailRange.h"
#include "scan/ScannedFileEntry.h"

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace exports {

// One email on its way out: where its bytes are (separator removed), its outline, header texts and
// attachment names. The bytes are read in pieces when a format needs them, never all at once.
struct ExportedEmail {
    int64_t nNumber = 0; // 1-based position in its mailbox file
    display::MailRange range;
    std::shared_ptr<display::EmailOutline> outline; // made from range when empty
    QByteArray fromLine; // the mbox "From " line that preceded it; "" in an .imm container
    EmailSummary summary;
    QStringList vecAttachments;
};

// Reads email index (0-based) of a scanned file; false when it cannot be read.
bool LoadExportedEmail(const ScannedFileEntry& entry, int64_t index, ExportedEmail& email);

// The email's outline, made when it has none yet.
std::shared_ptr<display::EmailOutline> OutlineOf(const ExportedEmail& email);

} // namespace exports
