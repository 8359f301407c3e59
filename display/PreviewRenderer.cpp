#include "display/PreviewRenderer.h"

#include "display/HtmlSanitizer_p.h"
#include "display/LineEnds.h"
#include "display/ShownParts.h"
#include "mime/MimeMessage.h"

#include <QUrl>
#include <algorithm>
#include <list>

namespace display {

namespace {

// Coming first, it wins over a charset the mail's own markup names; the bytes are UTF-8 by now.
constexpr char kUtf8Meta[] = "<meta charset=\"utf-8\">\n";
constexpr char kTextHead[] = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n";
constexpr char kTextTail[] = "</body></html>\n";

QByteArray FieldText(const CMimeBody& part, const char* name)
{
    const CMimeHeaderField* field = part.FindField(name);
    return field ? QByteArray::fromStdString(field->GetValueString()).trimmed() : QByteArray();
}

QByteArray EscapeHtml(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\r': break; // CR LF and LF break the same way in <pre>; a stray CR would not
        default: out += c;
        }
    }
    return out;
}

QByteArray PreBlock(const QByteArray& utf8)
{
    return "<pre style=\"white-space: pre-wrap\">" + EscapeHtml(utf8) + "</pre>\n";
}

QByteArray TextPage(const QByteArray& blocks)
{
    return kTextHead + blocks + kTextTail;
}

// Bytes that no header describes: UTF-8 when they are valid UTF-8, else Windows-1252.
QByteArray RawTextPage(const QByteArray& bytes)
{
    return TextPage(PreBlock(TextToUtf8(bytes, QByteArray())));
}

// What a mail whose parts gave no text shows: everything after the first empty line, or all of it when
// that is empty (a header the parser read past, an empty body).
QByteArray UnparsedText(QByteArrayView data)
{
    const qsizetype blank = data.indexOf(QByteArrayView("\r\n\r\n", 4));
    const QByteArrayView body = blank < 0 ? QByteArrayView() : data.sliced(blank + 4);
    return (body.isEmpty() ? data : body).toByteArray();
}

} // namespace

PreviewRenderer::PreviewRenderer(QByteArray fileBytes)
{
    // Preview files of LF and CR mailboxes keep their line ends; the parser needs CR LF.
    if (LineEndFixOf(fileBytes) != LineEndFix::None)
        NormalizeLineEnds(fileBytes);
    QByteArrayView data(fileBytes);
    if (data.startsWith("\r\n"))
        data = data.sliced(2);

    CMimeMessage message;
    if (message.Load(data.data(), data.size()) <= 0) {
        m_page = RawTextPage(UnparsedText(data));
        return;
    }
    // The HTML parts as they are, the other text parts escaped, in the email's order.
    const std::vector<const CMimeBody*> parts = ShownTextParts(message);
    QByteArray shown;
    bool hasHtml = false;
    bool hasText = false;
    for (const CMimeBody* part : parts) {
        const bool isHtml = ContentType(*part) == "text/html";
        if (isHtml && !hasHtml)
            m_pageLocation = FieldText(*part, "Content-Location");
        shown += isHtml ? PartTextUtf8(*part) : PreBlock(PartTextUtf8(*part));
        hasHtml = hasHtml || isHtml;
        hasText = hasText || part->GetContentLength() > 0;
    }
    // Every other part may be a sub-resource of the page.
    std::list<CMimeBody*> leaves;
    message.GetBodyPartList(leaves);
    for (const CMimeBody* leaf : leaves) {
        const QByteArray type = ContentType(*leaf);
        if (type == "text/html" && std::find(parts.begin(), parts.end(), leaf) != parts.end())
            continue;
        // Only a part the page can name is copied: an attachment's content may be huge.
        const QByteArray contentId = FieldText(*leaf, "Content-ID");
        const QByteArray location = FieldText(*leaf, "Content-Location");
        if (!contentId.isEmpty() || !location.isEmpty())
            AddResource(type, ContentBytes(*leaf), contentId, location);
    }
    if (hasHtml)
        m_page = kUtf8Meta + shown;
    else if (hasText)
        m_page = TextPage(shown);
    else
        m_page = RawTextPage(UnparsedText(data));
}

void PreviewRenderer::AddResource(QByteArray contentType, QByteArray bytes, const QByteArray& contentId,
    const QByteArray& location)
{
    const auto index = static_cast<qsizetype>(m_parts.size());
    m_parts.push_back({contentType.isEmpty() ? "application/octet-stream" : std::move(contentType), std::move(bytes)});
    QByteArray id = contentId;
    if (id.startsWith('<') && id.endsWith('>'))
        id = id.sliced(1, id.size() - 2);
    if (!id.isEmpty() && !m_byContentId.contains(id))
        m_byContentId.insert(id, index);
    if (!location.isEmpty() && !m_byLocation.contains(location))
        m_byLocation.insert(location, index);
}

qsizetype PreviewRenderer::FindPart(QByteArrayView reference) const
{
    if (reference.size() > 4 && QByteArrayView(reference.first(4)).compare("cid:", Qt::CaseInsensitive) == 0)
        return m_byContentId.value(QByteArray::fromPercentEncoding(reference.sliced(4).toByteArray()), -1);
    const QByteArray location = reference.toByteArray();
    if (const auto found = m_byLocation.constFind(location); found != m_byLocation.cend())
        return *found;
    // References relative to the page's own Content-Location name the parts by their absolute one.
    if (m_pageLocation.isEmpty())
        return -1;
    const QUrl resolved = QUrl::fromEncoded(m_pageLocation).resolved(QUrl::fromEncoded(location));
    return m_byLocation.value(resolved.toEncoded(), -1);
}

QByteArray PreviewRenderer::PageHtml(const std::function<QByteArray(qsizetype)>& urlFor) const
{
    // The sanitizer writes no meta element, so the charset is stated again in front.
    return kUtf8Meta + SanitizeHtml(m_page, [&](QByteArrayView reference) {
        const qsizetype part = m_parts.empty() ? -1 : FindPart(reference);
        return part < 0 ? QByteArray() : urlFor(part);
    });
}

QByteArray HtmlFileContentType(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return "text/html; charset=utf-16le";
    if (bytes.startsWith("\xFE\xFF"))
        return "text/html; charset=utf-16be";
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return "text/html; charset=utf-8";
    return "text/html";
}

} // namespace display
