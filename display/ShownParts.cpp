/*
 * Picks the text parts of a parsed MIME tree that a preview shows and turns their bytes into
 * UTF-8. ShownTextParts walks the tree recursively through CollectShown and keeps leaf order.
 * PartTextUtf8 takes the Content-Type charset, falls back to an HTML meta declaration, and passes
 * the result to TextToUtf8. TextToUtf8 tries the named charset, then keeps bytes that are valid
 * UTF-8, and otherwise decodes them as ANSI.
 */
#include "display/ShownParts.h"

#include "mime/MimeBody.h"
#include "platform/TextCodec.h"

#include <QStringDecoder>
#include <algorithm>

namespace display {

namespace {

// Browsers look for the declaration in the first 1024 bytes; mail often puts a long style sheet first.
constexpr qsizetype kMetaScanBytes = 8192;

bool IsValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes); // the decoder works when its result becomes a string
    return !decoder.hasError();
}

bool HasVisibleText(const CMimeBody& part)
{
    const char* content = part.GetContent();
    // A null content, or one of only blanks, tabs, CR, LF and form feeds, has no visible text.
    return content && std::any_of(content, content + part.GetContentLength(),
        [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f'; });
}

bool IsShownLeaf(const CMimeBody& part)
{
    // A text attachment is shown only when its disposition is inline.
    return ContentType(part).startsWith("text/") && (!part.IsAttachment() || part.HasInlineDisposition());
}

void CollectShown(const CMimeBody& body, std::vector<const CMimeBody*>& shown)
{
    const auto& children = body.GetParts();
    if (children.empty()) {
        if (IsShownLeaf(body))
            shown.push_back(&body);
        return;
    }
    // Other multiparts contribute all their children, in order.
    if (ContentType(body) != "multipart/alternative") {
        for (const auto& child : children)
            CollectShown(*child, shown);
        return;
    }
    // Alternatives are tried from the last child back, and the first whose shown leaves have
    // visible text wins: text/plain followed by an all-blank text/html picks the plain one. When
    // none qualifies, nothing is added.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        std::vector<const CMimeBody*> alternative;
        CollectShown(**child, alternative);
        if (std::any_of(alternative.begin(), alternative.end(), [](const CMimeBody* p) { return HasVisibleText(*p); })) {
            shown.insert(shown.end(), alternative.begin(), alternative.end());
            return;
        }
    }
}

// The value after "charset" and "=" at p in lower-case markup, unquoted.
QByteArray CharsetValueAt(const QByteArray& lower, qsizetype p, qsizetype end)
{
    const auto skipBlanks = [&] {
        while (p < end && (lower[p] == ' ' || lower[p] == '\t' || lower[p] == '\r' || lower[p] == '\n'))
            ++p;
    };
    skipBlanks();
    // With no "=", the caller moves on to the next meta element.
    if (p >= end || lower[p] != '=')
        return QByteArray();
    ++p;
    skipBlanks();
    if (p < end && (lower[p] == '"' || lower[p] == '\''))
        ++p;
    const qsizetype start = p;
    // At most one opening quote is skipped, and the value ends at a quote, blank, ";", ">" or "/".
    while (p < end && !QByteArrayView(" \t\r\n\"';>/").contains(lower[p]))
        ++p;
    return lower.sliced(start, p - start);
}

} // namespace

QByteArray ContentType(const CMimeBody& part)
{
    const CMimeHeaderField* field = part.FindField("Content-Type");
    if (!field)
        return "text/plain";
    std::string type;
    field->GetValueWithoutParameters(type);
    return QByteArray::fromStdString(type).trimmed().toLower();
}

QByteArray ContentBytes(const CMimeBody& part)
{
    return QByteArray(part.GetContent() ? part.GetContent() : "", part.GetContentLength());
}

std::vector<const CMimeBody*> ShownTextParts(const CMimeBody& message)
{
    std::vector<const CMimeBody*> shown;
    CollectShown(message, shown);
    return shown;
}

QByteArray HtmlMetaCharset(QByteArrayView html)
{
    // Lower-casing lets the search match any case, so the returned value is lower-case too.
    const QByteArray lower = html.first(std::min(html.size(), kMetaScanBytes)).toByteArray().toLower();
    for (qsizetype meta = lower.indexOf("<meta"); meta >= 0; meta = lower.indexOf("<meta", meta + 5)) {
        const qsizetype close = lower.indexOf('>', meta);
        const qsizetype end = close < 0 ? lower.size() : close;
        // The search stays inside the element, or runs to the end of the scanned prefix when no
        // ">" closes it.
        const qsizetype charset = QByteArrayView(lower).sliced(meta, end - meta).indexOf("charset");
        if (charset < 0)
            continue;
        // Adding 7 skips "charset". For content="text/html; charset=ISO-8859-1" the value is
        // "iso-8859-1", which stops at the closing quote.
        const QByteArray value = CharsetValueAt(lower, meta + charset + 7, end);
        if (!value.isEmpty())
            return value;
    }
    return QByteArray();
}

QByteArray TextToUtf8(const QByteArray& bytes, const QByteArray& charset)
{
    QByteArray out;
    if (!charset.isEmpty() && platform::ConvertToUtf8(bytes, charset, out))
        return out;
    // Valid UTF-8 is returned unchanged, so plain ASCII needs no conversion.
    if (IsValidUtf8(bytes))
        return bytes;
    return platform::AnsiToWide(bytes.constData(), bytes.size()).toUtf8();
}

QByteArray PartTextUtf8(const CMimeBody& part)
{
    const QByteArray bytes = ContentBytes(part);
    mime::MimeParameterValue named;
    part.FindRawParameter("Content-Type", "charset", named);
    QByteArray charset = QByteArray::fromStdString(named.strBytes).trimmed();
    // A Content-Type charset always wins; the meta declaration is read only for HTML without one.
    if (charset.isEmpty() && ContentType(part) == "text/html")
        charset = HtmlMetaCharset(bytes);
    return TextToUtf8(bytes, charset);
}

} // namespace display
