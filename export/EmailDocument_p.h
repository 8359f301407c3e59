#pragma once
#include "export/ExportOptions.h"
#include "export/ExportedEmail_p.h"

#include <QByteArray>
#include <QFile>

class IPdfPrinter;

namespace exports {


// The file content of one exported email in format; false when it cannot be made (no PDF printer, or the
// printer failed).
bool RenderEmail(ExportFormat format, const ExportedEmail& email, IPdfPrinter* pdf, QByteArray& content);

// Copies the email's bytes into file (open and empty) piece by piece; false when a write failed.
bool WriteEmlDocument(const ExportedEmail& email, QFile& file);

} // namespace exports
