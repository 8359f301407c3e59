/*
 * Makes style sheet text unable to load anything from elsewhere. Unescaped first resolves every
 * CSS escape, and SanitizeCss then walks the result once: it drops @import rules, rewrites url()
 * and src() through the part resolver or to "none", replaces loading functions with "none" and
 * escapes "<". The helpers take byte views and return positions in that same unescaped text.
 */
#include "display/CssSanitizer_p.h"

#include <QString>
#include <algorithm>
#include <cstring>

namespace display {

namespace {

char Lower(char c)
{
    // Lowers ASCII letters only; the bytes of UTF-8 sequences pass unchanged.
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = Lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The text with every CSS escape replaced by the character it stands for (a lone "\" at the end goes).
QByteArray Unescaped(QByteArrayView css)
{
    QByteArray out;
    out.reserve(css.size());
    for (qsizetype i = 0; i < css.size(); ++i) {
        if (css[i] != '\\') {
            out += css[i];
            continue;
        }
        // p takes at most six hex digits after the backslash: p - i <= 6 admits p from i+1 to i+6.
        qsizetype p = i + 1;
        char32_t code = 0;
        while (p < css.size() && p - i <= 6 && HexValue(css[p]) >= 0)
            code = code * 16 + char32_t(HexValue(css[p++]));
        // With no hex digit, the next character stands for itself, so "\;" gives ";". An escaped
        // newline is dropped, and i = p skips it.
        if (p == i + 1) {
            if (p < css.size() && css[p] != '\n')
                out += css[p];
            i = p;
            continue;
        }
        // One whitespace after a hex escape ends it and is consumed, so "\41 B" gives "AB".
        if (p < css.size() && IsSpace(css[p]))
            ++p;
        // Zero, values beyond Unicode and surrogates become U+FFFD, so fromUcs4 never gets an
        // invalid code point.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        const char32_t units[] = {code};
        out += QString::fromUcs4(units, 1).toUtf8();
        // p - 1, because the loop's ++i then lands on p.
        i = p - 1;
    }
    return out;
}

bool StartsWithNoCase(QByteArrayView text, qsizetype at, QByteArrayView word)
{
    // The bounds are checked first, so a word that would run past the end never matches.
    return at + word.size() <= text.size() && text.sliced(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// The end (just past the ")") of the call whose "(" is at open, nested calls and strings included.
qsizetype CallEnd(QByteArrayView css, qsizetype open)
{
    int depth = 0;
    char quote = 0;
    // Starts on the "(" itself, so depth is 1 there. Quoted text is skipped, so a ")" inside a
    // string does not close the call; an unbalanced call runs to the end of the text.
    for (qsizetype p = open; p < css.size(); ++p) {
        const char c = css[p];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return p + 1;
        }
    }
    return css.size();
}

// The address inside url(...) or src(...) whose "(" is at open, and where the call ends.
QByteArrayView UrlArgument(QByteArrayView css, qsizetype open, qsizetype& end)
{
    qsizetype p = open + 1;
    while (p < css.size() && IsSpace(css[p]))
        ++p;
    qsizetype start = p;
    qsizetype stop;
    // Quoted: the address runs to the matching quote, and the call ends at the first ")" after it;
    // an unterminated quote takes the rest of the text.
    if (p < css.size() && (css[p] == '"' || css[p] == '\'')) {
        start = p + 1;
        stop = css.indexOf(css[p], start);
        stop = stop < 0 ? css.size() : stop;
        // std::min keeps the search start inside the text when the quote was unterminated (stop
        // equals the size).
        const qsizetype close = css.indexOf(')', std::min(stop + 1, css.size()));
        end = close < 0 ? css.size() : close + 1;
    } else {
        const qsizetype close = css.indexOf(')', p);
        end = close < 0 ? css.size() : close + 1;
        stop = close < 0 ? css.size() : close;
        while (stop > start && IsSpace(css[stop - 1]))
            --stop;
    }
    return css.sliced(start, stop - start);
}

// The address as a quoted CSS string that nothing in it can break out of.
QByteArray QuotedUrl(const QByteArray& url)
{
    QByteArray out = "url(\"";
    for (const char c : url) {
        switch (c) {
        // A quote or a backslash would end or escape the string, and "<" could end a style
        // element, so they are percent-encoded; line breaks cannot stand in a CSS string and are
        // dropped.
        case '"': out += "%22"; break;
        case '\\': out += "%5C"; break;
        case '<': out += "%3C"; break;
        case '\n': case '\r': case '\f': break;
        default: out += c;
        }
    }
    return out + "\")";
}

// Functions that load or run what they are given, beside url() and src().
constexpr const char* kLoadingFunctions[] = {
    "image-set(", "image(", "cross-fade(", "element(", "expression(", "paint(", "-webkit-image-set(",
    "-webkit-cross-fade(", "-moz-element("};

} // namespace

bool IsDataImageUrl(QByteArrayView url)
{
    return StartsWithNoCase(url, 0, "data:image/");
}

QByteArray SanitizeCss(QByteArrayView css, const PartUrlResolver& partUrl)
{
    // Working on the unescaped text means an escaped spelling such as "\75rl(" is seen as "url(".
    const QByteArray text = Unescaped(css);
    const QByteArrayView view(text);
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < view.size();) {
        const char c = view[i];
        // The whole rule up to its ";" goes; without a ";" the rest of the text goes.
        if (c == '@' && StartsWithNoCase(view, i, "@import")) {
            const qsizetype semicolon = view.indexOf(';', i);
            i = semicolon < 0 ? view.size() : semicolon + 1;
            continue;
        }
        if ((c == 'u' || c == 'U' || c == 's' || c == 'S')
            && (StartsWithNoCase(view, i, "url(") || StartsWithNoCase(view, i, "src("))) {
            qsizetype end = 0;
            // i + 3 is the "(" for both "url(" and "src(".
            const QByteArrayView address = UrlArgument(view, i + 3, end);
            // A resolved part wins; otherwise only a data: image keeps its address, and anything
            // else, an empty address included, becomes "none".
            const QByteArray part = partUrl ? partUrl(address) : QByteArray();
            if (!part.isEmpty())
                out += QuotedUrl(part);
            else if (IsDataImageUrl(address))
                out += QuotedUrl(address.toByteArray());
            else
                out += "none";
            i = end;
            continue;
        }
        const auto loading = std::find_if(std::begin(kLoadingFunctions), std::end(kLoadingFunctions),
            [&](const char* name) { return Lower(c) == name[0] && StartsWithNoCase(view, i, name); });
        if (loading != std::end(kLoadingFunctions)) {
            out += "none";
            // strlen - 1 points at the name's "(", so CallEnd skips the whole call, nested
            // parentheses included.
            i = CallEnd(view, i + qsizetype(std::strlen(*loading)) - 1);
            continue;
        }
        if (c == '<')
            out += "\\3c ";
        else
            out += c;
        ++i;
    }
    return out;
}

} // namespace display
