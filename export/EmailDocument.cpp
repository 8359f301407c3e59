#include "export/EmailDocument_p.h"

#include "export/HtmlPage_p.h"
#include "display/HtmlText.h"
#include "export/PdfPrinter.h"
#include "export/RtfDocument_p.h"

namespace exports {

bool RenderEmail(ExportFormat format, const ExportedEmail& email, IPdfPrinter* pdf, QByteArray& content)
{
    switch (format) {
    case ExportFormat::Eml: // copied into its file by WriteEmlDocument
        return false;
    case ExportFormat::Rtf:
        content = RtfDocument(
            email.summary, email.vecAttachments, display::HtmlToPlainText(EmailBodyHtml(email, false)));
        return true;
    case ExportFormat::Html:
        content = HtmlPage(email);
        return true;
    case ExportFormat::Pdf:
        content = pdf ? pdf->PrintToPdf(HtmlPage(email)) : QByteArray();
        return !content.isEmpty();
    case ExportFormat::Msg: // an Outlook item is written into its file by WriteMsgDocument
        return false;
    case ExportFormat::Pst: // one file for many e-mails, written by its own run
        break;
    case ExportFormat::Attachments:
        break; // not a document of the email
    }
    return false;
}

bool WriteEmlDocument(const ExportedEmail& email, QFile& file)
{
    const bool copied = email.range.ForEachChunk(0, email.range.Size(), [&file](QByteArrayView piece) {
        return file.write(piece.data(), piece.size()) == piece.size();
    });
    return copied && file.flush();
}

} // namespace exports
