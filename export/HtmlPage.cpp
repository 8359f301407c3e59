/*
 * Renders one exported email as a single standalone HTML page. HtmlPage puts a fixed head with a
 * content policy, the escaped subject as title and a table of the summary's header texts and
 * attachment names above the body. EmailBodyHtml gets that body from the preview renderer and
 * hands it a callback that turns each part's bytes into a data: URI.
 */
#include "export/HtmlPage_p.h"

#include "display/PreviewRenderer.h"

namespace exports {

namespace {

// The body is sanitized already; the policy is a second wall: nothing but inline styles and embedded
// images may load in any browser that opens the page.
constexpr char kHead[] = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
                         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                         "img-src data:; style-src 'unsafe-inline'\">\n"
                         "<style>table.headers{border-collapse:collapse;margin-bottom:1em;font-family:sans-serif}"
                         "table.headers th{text-align:left;padding-right:1em;vertical-align:top}</style>\n";

QString HeaderRow(const QString& label, const QString& value)
{
    // Only value is escaped, so labels must be fixed markup; a subject of "<b>" shows as text.
    return QStringLiteral("<tr><th>%1</th><td>%2</td></tr>\n").arg(label, value.toHtmlEscaped());
}

// The bare media type: a mail's parameters or quotes must not reach the data: URI or break its attribute.
QByteArray MediaTypeOnly(const QByteArray& contentType)
{
    const qsizetype semicolon = contentType.indexOf(';');
    // Parameters and spaces go and case is folded: "Image/PNG; name=a.png" gives "image/png".
    QByteArray type = (semicolon < 0 ? contentType : contentType.first(semicolon)).trimmed().toLower();
    static const QByteArray allowed = "abcdefghijklmnopqrstuvwxyz0123456789!#$&^_.+-/";
    for (char c : type) {
        // One character outside the set, a quote for one, makes the whole type the generic one.
        if (!allowed.contains(c))
            return "application/octet-stream";
    }
    return type.isEmpty() ? "application/octet-stream" : type;
}

} // namespace

QString EmailBodyHtml(const QByteArray& email, bool embedImages)
{
    const display::PreviewRenderer rendered(email);
    // The callback receives an index into rendered.Parts(), which it captures by reference, and
    // returns that part's URI, empty when embedding is off.
    return QString::fromUtf8(rendered.PageHtml([&rendered, embedImages](qsizetype i) {
        if (!embedImages)
            return QByteArray();
        const display::PreviewPart& part = rendered.Parts()[static_cast<size_t>(i)];
        return "data:" + MediaTypeOnly(part.contentType) + ";base64," + part.bytes.toBase64();
    }));
}

QByteArray HtmlPage(const ExportedEmail& email)
{
    const EmailSummary& summary = email.summary;
    QString page = QString::fromLatin1(kHead) + QStringLiteral("<title>%1</title></head><body>\n")
                                                    .arg(summary.strSubject.toHtmlEscaped());
    page += QStringLiteral("<table class=\"headers\">\n") + HeaderRow(QStringLiteral("Subject:"), summary.strSubject)
        + HeaderRow(QStringLiteral("From:"), summary.strFrom) + HeaderRow(QStringLiteral("To:"), summary.strTo)
        + HeaderRow(QStringLiteral("Date:"), summary.strDate);
    if (!email.vecAttachments.isEmpty())
        page += HeaderRow(QStringLiteral("Attachments:"), email.vecAttachments.join(QStringLiteral(", ")));
    // The body comes with images embedded, the default second argument.
    page += QStringLiteral("</table>\n<hr>\n") + EmailBodyHtml(email.bytes)
        + QStringLiteral("\n</body></html>\n");
    return page.toUtf8();
}

} // namespace exports
