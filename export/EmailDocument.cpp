#include "export/EmailDocument_p.h"

#include "export/HtmlPage_p.h"
#include "display/HtmlText.h"
#include "export/PdfPrinter.h"
#include "export/RtfDocument_p.h"

namespace exports {

bool RenderEmail(ExportFormat format, const ExportedEmail& email, IPdfPrinter* pdf, QByteArray& content)
{
    switch (format) {
    case ExportFormat::Eml:
        content = email.bytes;
        return true;
    case ExportFormat::Rtf:
        content = RtfDocument(email.summary, email.vecAttachments, display::HtmlToPlainText(EmailBodyHtml(email.bytes, false)));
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

} // namespace exports
