#pragma once
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace exports {

// Attachments writes the emails' attachments instead of the emails.
enum class ExportFormat { Eml, Html, Pdf, Rtf, Msg, Pst, Attachments };

// What the person chose in the "Save output" dialog (or on the command line).
struct ExportOptions {
    ExportFormat eFormat = ExportFormat::Eml;
    QString strFolder;
    bool bHierarchy = false; // one folder per mailbox file below strFolder
    bool bSinglePst = false; // PST: one file for all mailbox files instead of one each
};

// One export run: the options and the 1-based numbers of the scanned files to export, in file order.
struct ExportRequest {
    ExportOptions options;
    std::vector<int64_t> vecFileNumbers;
};

// ".eml", ".html", ".pdf", ".rtf" or ".msg" ("" for Attachments, which keeps each attachment's own).
QString ExportExtension(ExportFormat format);
// "eml", "html", "pdf", "rtf", "msg" or "attachments" as typed on a command line; nullopt for anything else.
std::optional<ExportFormat> ExportFormatFromName(const QString& name);

} // namespace exports
