#include "display/PreviewRenderer.h"

#include "display/EmailOutline.h"
#include "display/HtmlSanitizer_p.h"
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

// Said where the page shows only the start of a text.
QByteArray CutNote()
{
    return "<p><em>[Only the first " + QByteArray::number(PreviewRenderer::kShownTextLimit >> 20)
        + " MB of this text are shown.]</em></p>\n";
}

// Bytes that no header describes: UTF-8 when they are valid UTF-8, else Windows-1252.
QByteArray RawTextPage(const QByteArray& bytes, bool cut)
{
    return TextPage(PreBlock(TextToUtf8(bytes, QByteArray())) + (cut ? CutNote() : QByteArray()));
}

// What a mail whose parts gave no text shows: everything after the first empty line, or all of it when
// that is empty (a header the parser read past, an empty body); at most limit bytes of it.
QByteArray UnparsedText(const EmailOutline& outline, qsizetype limit, bool& cut)
{
    static constexpr QByteArrayView kBlank("\r\n\r\n");
    QByteArray text; // the start of the email, all of it while it is short
    QByteArray body;
    QByteArray carry; // the last bytes seen, so that a blank line across two pieces is found
    bool scanning = false;
    bool inBody = false;
    const auto lead = [&] { return text.startsWith("\r\n") ? qsizetype(2) : qsizetype(0); };
    cut = !outline.Normalised([&](QByteArrayView piece) {
        if (!scanning) {
            text.append(piece);
            const qsizetype blank = text.indexOf(kBlank, lead());
            if (blank >= 0)
                return text.size() <= blank + 4 + limit;
            scanning = text.size() > lead() + limit + 3;
            carry = text.right(3);
            return true;
        }
        if (!inBody) {
            const QByteArray joined = carry + piece.toByteArray();
            const qsizetype blank = joined.indexOf(kBlank);
            carry = joined.right(3);
            if (blank < 0)
                return true;
            inBody = true;
            body = joined.sliced(blank + 4);
        } else {
            body.append(piece);
        }
        return body.size() <= limit;
    });
    if (!scanning) {
        const QByteArrayView data = QByteArrayView(text).sliced(lead());
        const qsizetype blank = data.indexOf(kBlank);
        const QByteArrayView after = blank < 0 ? QByteArrayView() : data.sliced(blank + 4);
        body = (after.isEmpty() ? data : after).toByteArray();
    } else if (body.isEmpty()) {
        body = text.sliced(lead());
    }
    cut = cut || body.size() > limit;
    if (cut) {
        body.truncate(limit);
        CutAtLastLineEnd(body);
    }
    return body;
}

} // namespace

PreviewRenderer::PreviewRenderer(QByteArray fileBytes)
    : PreviewRenderer(std::make_shared<EmailOutline>(MailRange(std::move(fileBytes))))
{
}

PreviewRenderer::PreviewRenderer(std::shared_ptr<EmailOutline> outline) : m_outline(std::move(outline))
{
    Render();
}

PreviewRenderer::~PreviewRenderer() = default;

void PreviewRenderer::Render()
{
    bool cut = false;
    if (!m_outline->Parsed()) {
        const QByteArray text = UnparsedText(*m_outline, kShownTextLimit, cut);
        m_page = RawTextPage(text, cut);
        return;
    }
    std::vector<const CMimeBody*> cutParts;
    m_outline->LoadShownTexts(kShownTextLimit, &cutParts);
    CMimeMessage& message = m_outline->Message();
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
        if (std::find(cutParts.begin(), cutParts.end(), part) != cutParts.end())
            shown += CutNote();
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
        const QByteArray contentId = FieldText(*leaf, "Content-ID");
        const QByteArray location = FieldText(*leaf, "Content-Location");
        if (!contentId.isEmpty() || !location.isEmpty())
            AddResource(type, leaf, contentId, location);
    }
    if (hasHtml) {
        m_page = kUtf8Meta + shown;
    } else if (hasText) {
        m_page = TextPage(shown);
    } else {
        const QByteArray text = UnparsedText(*m_outline, kShownTextLimit, cut);
        m_page = RawTextPage(text, cut);
    }
}

void PreviewRenderer::AddResource(QByteArray contentType, const CMimeBody* part, const QByteArray& contentId,
    const QByteArray& location)
{
    const auto index = static_cast<qsizetype>(m_parts.size());
    m_parts.push_back({contentType.isEmpty() ? "application/octet-stream" : std::move(contentType), part});
    QByteArray id = contentId;
    if (id.startsWith('<') && id.endsWith('>'))
        id = id.sliced(1, id.size() - 2);
    if (!id.isEmpty() && !m_byContentId.contains(id))
        m_byContentId.insert(id, index);
    if (!location.isEmpty() && !m_byLocation.contains(location))
        m_byLocation.insert(location, index);
}

QByteArray PreviewRenderer::PartBytes(qsizetype index) const
{
    bool over = false;
    QByteArray bytes = m_outline->Content(*m_parts[size_t(index)].part, kResourceLimit, &over);
    return over ? QByteArray() : bytes;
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
