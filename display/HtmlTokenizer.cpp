/*
 * Splits HTML bytes into tokens. Next finds the next "<" that can open markup and returns the
 * bytes before it as Text, or hands the markup to Tag or SkipComment. Tag reads the name and,
 * through ReadAttributes and AttributeValue, the attributes, whose values
 * DecodeCharacterReferences decodes. A start tag of a raw-text element sets m_rawTextEnd, and the
 * next call to Next reads that element's content with RawText as one Text token.
 */
#include "display/HtmlTokenizer_p.h"

#include <QString>
#include <algorithm>
#include <cstring>

namespace display {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The elements whose content is raw text up to their own end tag.
bool IsRawTextElement(const QByteArray& name)
{
    static const char* const kNames[] = {
        "script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "plaintext"};
    return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return name == n; });
}

struct NamedReference {
    const char* name;
    char32_t code;
};

// The names mail markup uses in attribute values, and every one that spells a URL's punctuation.
constexpr NamedReference kNamedReferences[] = {
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"colon", ':'}, {"Tab", '\t'},
    {"NewLine", '\n'}, {"sol", '/'}, {"bsol", '\\'}, {"lpar", '('}, {"rpar", ')'}, {"period", '.'},
    {"comma", ','}, {"semi", ';'}, {"equals", '='}, {"quest", '?'}, {"num", '#'}, {"percnt", '%'},
    {"excl", '!'}, {"commat", '@'}, {"plus", '+'}, {"lowbar", '_'}, {"hyphen", 0x2010}, {"nbsp", 0xA0},
    {"copy", 0xA9}, {"reg", 0xAE}, {"trade", 0x2122}, {"hellip", 0x2026}, {"mdash", 0x2014},
    {"ndash", 0x2013}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C}, {"rdquo", 0x201D},
    {"laquo", 0xAB}, {"raquo", 0xBB}, {"bull", 0x2022}, {"middot", 0xB7}, {"euro", 0x20AC},
    {"pound", 0xA3}, {"yen", 0xA5}, {"cent", 0xA2}, {"sect", 0xA7}, {"deg", 0xB0}, {"times", 0xD7},
    {"divide", 0xF7},
};

// Any code that is not a Unicode scalar value (zero, above 0x10FFFF, or a surrogate) is written as
// U+FFFD; every other code is written as UTF-8.
void AppendCodePoint(QByteArray& out, char32_t code)
{
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    const char32_t units[] = {code};
    out += QString::fromUcs4(units, 1).toUtf8();
}

// Decodes the reference at text[i] == '&' into out; the number of bytes it spans, 0 when it is none.
qsizetype DecodeReference(QByteArrayView text, qsizetype i, QByteArray& out)
{
    const qsizetype size = text.size();
    if (i + 1 < size && text[i + 1] == '#') {
        const bool hex = i + 2 < size && (text[i + 2] == 'x' || text[i + 2] == 'X');
        qsizetype p = i + (hex ? 3 : 2);
        const qsizetype digitsStart = p;
        char32_t code = 0;
        for (; p < size; ++p) {
            const char c = text[p];
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && Lower(c) >= 'a' && Lower(c) <= 'f')
                digit = Lower(c) - 'a' + 10;
            if (digit < 0)
                break;
            // Clamping at 0x110000 keeps a long run of digits from overflowing while still landing
            // out of range, so "&#99999999999;" gives U+FFFD.
            code = std::min<char32_t>(code * (hex ? 16 : 10) + char32_t(digit), 0x110000);
        }
        // A "#" without digits ("&#;" or "&#x") is no reference, and the caller keeps the "&".
        if (p == digitsStart)
            return 0;
        AppendCodePoint(out, code);
        // The ";" is optional after digits: "&#65x" decodes to "A" and spans 4 bytes, leaving the
        // "x".
        return (p < size && text[p] == ';' ? p + 1 : p) - i;
    }
    for (const NamedReference& ref : kNamedReferences) {
        const qsizetype length = qsizetype(std::strlen(ref.name));
        // Named references need their ";" and match case-sensitively, so "&Tab;" decodes but
        // "&tab;" does not. The size check keeps the ";" inside the input, and "&colon;" spans 5 +
        // 2 = 7 bytes.
        if (i + 1 + length < size && text[i + 1 + length] == ';'
            && text.sliced(i + 1, length) == QByteArrayView(ref.name, length)) {
            AppendCodePoint(out, ref.code);
            return length + 2;
        }
    }
    return 0;
}

} // namespace

QByteArray DecodeCharacterReferences(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype amp = text.indexOf('&', i);
        if (amp < 0) {
            out += text.sliced(i);
            break;
        }
        out += text.sliced(i, amp - i);
        const qsizetype used = DecodeReference(text, amp, out);
        if (used == 0)
            out += '&';
        // Advancing at least one byte steps over a "&" that starts no reference; that "&" has
        // already been written out.
        i = amp + std::max<qsizetype>(used, 1);
    }
    return out;
}

HtmlToken HtmlTokenizer::Next()
{
    const qsizetype size = m_html.size();
    while (m_pos < size) {
        // After a raw-text start tag, the element's content comes first. Empty content gives no
        // token, and tokenizing goes on at its end tag.
        if (!m_rawTextEnd.isEmpty()) {
            HtmlToken raw = RawText();
            if (!raw.text.isEmpty())
                return raw;
            continue;
        }
        qsizetype open = -1;
        for (qsizetype p = m_pos; p < size && open < 0;) {
            const void* hit = std::memchr(m_html.data() + p, '<', size_t(size - p));
            if (!hit)
                break;
            const qsizetype at = static_cast<const char*>(hit) - m_html.data();
            const char next = at + 1 < size ? m_html[at + 1] : '\0';
            // Only a "<" followed by a letter, "!", "?" or "/" (with another byte after the "/")
            // opens markup. Any other "<", as in "a < b", stays in the text.
            if (IsAsciiLetter(next) || next == '!' || next == '?' || (next == '/' && at + 2 < size))
                open = at;
            p = at + 1;
        }
        if (open != m_pos) {
            HtmlToken text;
            text.kind = HtmlToken::Kind::Text;
            const qsizetype end = open < 0 ? size : open;
            text.text = m_html.sliced(m_pos, end - m_pos);
            m_pos = end;
            return text;
        }
        const char next = m_html[open + 1];
        const char after = open + 2 < size ? m_html[open + 2] : '\0';
        if (IsAsciiLetter(next))
            return Tag(open, false);
        if (next == '/' && IsAsciiLetter(after))
            return Tag(open, true);
        if (next == '/' && after == '>') { // "</>" is dropped without a trace
            m_pos = open + 3;
            continue;
        }
        // "<!", "<?" and a "</" before something other than a letter or ">" are read as comments.
        return SkipComment(open);
    }
    return {};
}

HtmlToken HtmlTokenizer::Tag(qsizetype open, bool end)
{
    const qsizetype size = m_html.size();
    HtmlToken token;
    token.kind = end ? HtmlToken::Kind::EndTag : HtmlToken::Kind::StartTag;
    m_pos = open + (end ? 2 : 1);
    while (m_pos < size && !IsSpace(m_html[m_pos]) && m_html[m_pos] != '/' && m_html[m_pos] != '>')
        token.name += Lower(m_html[m_pos++]);
    ReadAttributes(token);
    // ReadAttributes signals an unterminated tag by leaving m_pos past the end. Returning End here
    // drops the tag and ends the token stream.
    if (m_pos > size) { // the input ended inside the tag: a browser drops such a tag
        m_pos = size;
        return {};
    }
    if (end)
        token.attributes.clear();
    else if (IsRawTextElement(token.name))
        m_rawTextEnd = token.name;
    return token;
}

// Reads up to and with the ">" that ends the tag; m_pos beyond the input when the input ends first.
void HtmlTokenizer::ReadAttributes(HtmlToken& token)
{
    const qsizetype size = m_html.size();
    for (;;) {
        // A "/" is skipped like a space, so "<img/src=x>" has the attribute src, and a "/" before
        // ">" ("<br/>") is passed over.
        while (m_pos < size && (IsSpace(m_html[m_pos]) || m_html[m_pos] == '/'))
            ++m_pos;
        if (m_pos >= size) {
            m_pos = size + 1;
            return;
        }
        if (m_html[m_pos] == '>') {
            ++m_pos;
            return;
        }
        QByteArray name(1, Lower(m_html[m_pos++])); // a first "=" belongs to the name
        while (m_pos < size && !IsSpace(m_html[m_pos]) && m_html[m_pos] != '/' && m_html[m_pos] != '>'
            && m_html[m_pos] != '=')
            name += Lower(m_html[m_pos++]);
        // Space may stand around "=", as in "a = b", and a name with no "=" gets an empty value.
        qsizetype p = m_pos;
        while (p < size && IsSpace(m_html[p]))
            ++p;
        QByteArray value;
        if (p < size && m_html[p] == '=') {
            m_pos = p + 1;
            value = AttributeValue();
        }
        const bool seen = std::any_of(token.attributes.begin(), token.attributes.end(),
            [&](const auto& attribute) { return attribute.first == name; });
        if (!seen)
            token.attributes.emplace_back(std::move(name), std::move(value));
    }
}

QByteArray HtmlTokenizer::AttributeValue()
{
    const qsizetype size = m_html.size();
    while (m_pos < size && IsSpace(m_html[m_pos]))
        ++m_pos;
    if (m_pos >= size)
        return QByteArray();
    const char quote = m_html[m_pos];
    qsizetype start = m_pos;
    qsizetype end;
    if (quote == '"' || quote == '\'') {
        ++start;
        end = m_html.indexOf(quote, start);
        // With no closing quote, the rest of the input becomes the value, and ReadAttributes then
        // finds the input ended, so Tag drops the tag.
        if (end < 0)
            end = size;
        m_pos = end + 1; // beyond the input when the quote never closes
    } else {
        end = start;
        while (end < size && !IsSpace(m_html[end]) && m_html[end] != '>')
            ++end;
        m_pos = end;
    }
    return DecodeCharacterReferences(m_html.sliced(start, end - start));
}

HtmlToken HtmlTokenizer::SkipComment(qsizetype open)
{
    const qsizetype size = m_html.size();
    HtmlToken token;
    token.kind = HtmlToken::Kind::Comment;
    const QByteArrayView rest = m_html.sliced(open);
    if (rest.startsWith("<!--")) {
        // "<!-->" and "<!--->" are whole comments; else it ends at "-->" or "--!>".
        qsizetype p = open + 4;
        if (p < size && m_html[p] == '>') {
            m_pos = p + 1;
            return token;
        }
        if (p + 1 < size && m_html[p] == '-' && m_html[p + 1] == '>') {
            m_pos = p + 2;
            return token;
        }
        for (;;) {
            const qsizetype dashes = m_html.indexOf("--", p);
            if (dashes < 0) {
                m_pos = size;
                return token;
            }
            if (dashes + 2 < size && m_html[dashes + 2] == '>') {
                m_pos = dashes + 3;
                return token;
            }
            if (dashes + 3 < size && m_html[dashes + 2] == '!' && m_html[dashes + 3] == '>') {
                m_pos = dashes + 4;
                return token;
            }
            // Stepping one byte past the dashes lets a longer run still close the comment. In
            // "<!-- a --->", the first "--" is followed by "-" and the next one by ">".
            p = dashes + 1;
        }
    }
    // A bogus comment whose seven bytes after "<!" or "<?" spell doctype, in any case, becomes a
    // Doctype token. Both kinds end at the first ">" or at the end of the input.
    if (rest.size() >= 9 && QByteArrayView(rest.sliced(2, 7)).compare("doctype", Qt::CaseInsensitive) == 0)
        token.kind = HtmlToken::Kind::Doctype;
    const qsizetype close = m_html.indexOf('>', open + 2);
    m_pos = close < 0 ? size : close + 1;
    return token;
}

HtmlToken HtmlTokenizer::RawText()
{
    const qsizetype size = m_html.size();
    // Taking the name clears m_rawTextEnd, so the next call tokenizes normally from the end tag.
    const QByteArray name = std::exchange(m_rawTextEnd, QByteArray());
    qsizetype end = size;
    // The content of plaintext never ends; it is the rest of the input.
    if (name != "plaintext") {
        for (qsizetype p = m_pos;;) {
            const qsizetype close = m_html.indexOf("</", p);
            if (close < 0)
                break;
            const qsizetype after = close + 2 + name.size();
            // The end tag must name the element, in any case, and be followed by a space, "/" or
            // ">". "</scripts>" does not end a script, and a "</script" that closes the input is
            // not seen, so the text runs to the end.
            if (after < size && QByteArrayView(m_html.sliced(close + 2, name.size())).compare(name, Qt::CaseInsensitive) == 0
                && (IsSpace(m_html[after]) || m_html[after] == '/' || m_html[after] == '>')) {
                end = close;
                break;
            }
            p = close + 2;
        }
    }
    HtmlToken text;
    text.kind = HtmlToken::Kind::Text;
    text.text = m_html.sliced(m_pos, end - m_pos);
    // The end tag itself stays in the input for Next to read as an EndTag token.
    m_pos = end;
    return text;
}

} // namespace display
