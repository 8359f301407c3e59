#include "display/HtmlSanitizer_p.h"

#include "display/HtmlTokenizer_p.h"

#include <QSet>

namespace display {

namespace {

enum class Element { Keep, DropTag, DropWithContent };

Element ElementRule(const QByteArray& name)
{
    static const QSet<QByteArray> kKept = {"html", "head", "body", "title", "style", "div", "span", "p", "br", "hr",
        "a", "b", "i", "u", "s", "strike", "strong", "em", "small", "big", "sub", "sup", "font", "center",
        "blockquote", "pre", "code", "tt", "kbd", "samp", "var", "cite", "q", "abbr", "acronym", "address", "del",
        "ins", "mark", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol", "li", "dl", "dt", "dd", "table", "thead",
        "tbody", "tfoot", "tr", "td", "th", "caption", "colgroup", "col", "img", "figure", "figcaption",
        "section", "article", "header", "footer", "nav", "aside", "main", "details", "summary", "wbr", "nobr",
        "bdi", "bdo", "dfn", "ruby", "rt", "rp", "time", "label", "legend", "fieldset"};
    // Their content is code or a document of its own, never text to show.
    static const QSet<QByteArray> kDroppedWithContent = {"script", "iframe", "noembed", "noframes"};
    if (kKept.contains(name))
        return Element::Keep;
    return kDroppedWithContent.contains(name) ? Element::DropWithContent : Element::DropTag;
}

bool IsPlainAttribute(const QByteArray& name)
{
    static const QSet<QByteArray> kPlain = {"align", "alt", "bgcolor", "border", "cellpadding", "cellspacing",
        "class", "clear", "color", "cols", "colspan", "dir", "face", "frame", "headers", "height", "hspace", "id",
        "lang", "noshade", "nowrap", "rowspan", "rules", "scope", "size", "span", "start", "summary", "text",
        "link", "vlink", "alink", "title", "type", "valign", "value", "vspace", "width", "abbr", "datetime",
        "open", "reversed", "label", "compact"};
    return kPlain.contains(name);
}

// Attributes whose value the browser fetches as a resource.
bool IsResourceAttribute(const QByteArray& element, const QByteArray& name)
{
    return (name == "src" && element == "img") || name == "background";
}

bool IsUrlSpace(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

// The address as a browser reads it: tabs and line breaks removed anywhere, controls and spaces trimmed.
QByteArray CleanUrl(const QByteArray& value)
{
    QByteArray url;
    url.reserve(value.size());
    for (const char c : value) {
        if (c != '\t' && c != '\n' && c != '\r')
            url += c;
    }
    qsizetype start = 0;
    qsizetype end = url.size();
    while (start < end && IsUrlSpace(url[start]))
        ++start;
    while (end > start && IsUrlSpace(url[end - 1]))
        --end;
    return url.sliced(start, end - start);
}

// The scheme of an absolute address, lower case; "" for a relative one.
QByteArray Scheme(const QByteArray& url)
{
    const qsizetype colon = url.indexOf(':');
    if (colon <= 0)
        return QByteArray();
    for (qsizetype i = 0; i < colon; ++i) {
        const char c = url[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
            return QByteArray();
    }
    return url.first(colon).toLower();
}

// A link may lead to a web or mail address or within the page; never to script, a local file, or (since an
// exported page lies among files) to a relative address.
bool IsSafeLink(const QByteArray& url)
{
    if (url.startsWith('#'))
        return true;
    const QByteArray scheme = Scheme(url);
    return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "tel";
}

void AppendEscaped(QByteArray& out, QByteArrayView text, bool attribute)
{
    for (const char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        case '&': out += attribute ? "&amp;" : "&"; break; // text keeps its references; values are decoded
        case '\0': out += "\xEF\xBF\xBD"; break;
        default: out += c;
        }
    }
}

void AppendAttribute(QByteArray& out, QByteArrayView name, QByteArrayView value)
{
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscaped(out, value, true);
    out += '"';
}

void AppendStartTag(QByteArray& out, const HtmlToken& tag, const PartUrlResolver& partUrl)
{
    out += '<';
    out += tag.name;
    for (const auto& [name, value] : tag.attributes) {
        if (IsPlainAttribute(name)) {
            AppendAttribute(out, name, value);
        } else if (name == "style") {
            AppendAttribute(out, name, SanitizeCss(value, partUrl));
        } else if (IsResourceAttribute(tag.name, name) || (name == "href" && tag.name == "a")) {
            const QByteArray url = CleanUrl(value);
            const QByteArray part = partUrl ? partUrl(url) : QByteArray();
            if (!part.isEmpty())
                AppendAttribute(out, name, part);
            else if (name == "href" ? IsSafeLink(url) : IsDataImageUrl(url))
                AppendAttribute(out, name, url);
            // Any other address is left out: an image without it is an inert placeholder of its size.
        }
    }
    out += '>';
}

} // namespace

QByteArray SanitizeHtml(QByteArrayView html, const PartUrlResolver& partUrl)
{
    QByteArray out;
    out.reserve(html.size() + html.size() / 8);
    HtmlTokenizer tokenizer(html);
    QByteArray rawOwner; // the element whose raw text the next text token is
    for (HtmlToken token = tokenizer.Next(); token.kind != HtmlToken::Kind::End; token = tokenizer.Next()) {
        switch (token.kind) {
        case HtmlToken::Kind::Text:
            if (rawOwner == "style")
                out += SanitizeCss(token.text, partUrl);
            else if (ElementRule(rawOwner) != Element::DropWithContent)
                AppendEscaped(out, token.text, false);
            rawOwner.clear();
            break;
        case HtmlToken::Kind::StartTag:
            rawOwner = token.name;
            if (ElementRule(token.name) == Element::Keep)
                AppendStartTag(out, token, partUrl);
            break;
        case HtmlToken::Kind::EndTag:
            rawOwner.clear();
            if (ElementRule(token.name) == Element::Keep)
                out += "</" + token.name + '>';
            break;
        case HtmlToken::Kind::Comment:
        case HtmlToken::Kind::Doctype:
        case HtmlToken::Kind::End:
            break;
        }
    }
    return out;
}

} // namespace display
