/*
 * Splits a header value into runs of plain text and decoded RFC 2047 encoded words.
 * MimeSplitEncodedWords walks each "=?" candidate, and ReadEncodedWord checks it against a
 * ForwardFinder whose cached positions keep the repeated searches linear. AppendDecoded decodes a
 * word's text with the shared base64 or quoted-printable routines, and the plain text between
 * words is unfolded into a run with no charset. Adjacent words naming the same charset join one
 * run, and white space between two words is dropped.
 */
#include "mime/EncodedText.h"

#include "mime/Base64Codec_p.h"
#include "mime/MimeCharClass_p.h"
#include "mime/MimeEnvironment.h"
#include "mime/QuotedPrintableCodec_p.h"

#include <algorithm>

namespace mime {

namespace {

bool IsAllWhiteSpace(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return MimeIsWhiteSpace(static_cast<unsigned char>(c)); });
}

bool SameCharset(std::string_view a, std::string_view b)
{
    // Equal lengths plus a matching prefix under MimeStartsWithNoCase make the whole names match.
    return a.size() == b.size() && MimeStartsWithNoCase(a, b);
}

// Searches that only move forward, so scanning a line full of unterminated "=?" stays linear.
class ForwardFinder {
public:
    explicit ForwardFinder(std::string_view text) : m_text(text) {}

    size_t WordEnd(size_t from) { return Next(m_wordEnd, from, [&](size_t p) { return m_text.find("?=", p); }); }
    size_t LineBreak(size_t from) { return Next(m_lineBreak, from, [&](size_t p) { return FindLineBreak(p); }); }

private:
    template <typename Find> size_t Next(size_t& cached, size_t from, Find find)
    {
        // A cached hit at or after from is still the first one, because from only grows; a cached
        // npos stays valid, since nothing found later could exist either.
        if (cached == kUnknown || (cached != std::string_view::npos && cached < from))
            cached = find(from);
        return cached;
    }

    // find_first_of would search its set of two once per byte.
    size_t FindLineBreak(size_t p) const
    {
        for (; p < m_text.size(); ++p) {
            if (m_text[p] == '\r' || m_text[p] == '\n')
                return p;
        }
        return std::string_view::npos;
    }

    // One below npos, so that "not searched yet" differs from "not found".
    static constexpr size_t kUnknown = std::string_view::npos - 1;
    std::string_view m_text;
    size_t m_wordEnd = kUnknown;
    size_t m_lineBreak = kUnknown;
};

struct EncodedWord {
    std::string_view charset;
    char letter = 0;
    std::string_view text;
    size_t end = 0; // just past the closing "?="
};

// The encoded word "=?" charset "?" B|Q "?" text "?=" starting at p, on one line; false when there is none.
bool ReadEncodedWord(std::string_view s, size_t p, ForwardFinder& finder, EncodedWord& word)
{
    if (s.compare(p, 2, "=?") != 0)
        return false;
    const size_t q = s.find('?', p + 2);
    // Needs a non-empty charset and then "?X?", with q+2 inside the text so that the third "?"
    // exists.
    if (q == std::string_view::npos || q == p + 2 || q + 2 >= s.size() || s[q + 2] != '?')
        return false;
    const std::string_view charset = s.substr(p + 2, q - p - 2);
    // A charset with blanks or control bytes is refused, so ordinary text containing "=?" is not
    // taken for a word.
    if (std::any_of(charset.begin(), charset.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; }))
        return false;
    word.letter = MimeToLower(s[q + 1]);
    if (word.letter != 'b' && word.letter != 'q')
        return false;
    const size_t textStart = q + 3;
    // The text ends at the first "?=" after the third "?"; a line break before it means the word
    // would span lines, so it is not a word.
    const size_t end = finder.WordEnd(textStart);
    if (end == std::string_view::npos || finder.LineBreak(textStart) < end)
        return false;
    word.charset = MimeCharsetWithoutLanguage(charset);
    word.text = s.substr(textStart, end - textStart);
    // Plain text and the next search resume here.
    word.end = end + 2;
    return true;
}

void AppendDecoded(const EncodedWord& word, std::string& out)
{
    const size_t at = out.size();
    // The output gets room for as many bytes as the encoded text has characters; the decoders
    // write no more than that, and the string is then shrunk to the bytes actually written.
    out.resize(at + word.text.size());
    const auto nText = static_cast<int32_t>(word.text.size());
    const int32_t n = word.letter == 'b'
        ? CBase64Codec::DecodeBytes(word.text.data(), nText, out.data() + at, nText)
        : CQuotedPrintableCodec::DecodeBytes(word.text.data(), nText, out.data() + at, nText, true);
    out.resize(at + static_cast<size_t>(n));
}

// Text as written; with automatic folding on, each CR LF and the white space after it become one space.
void AppendUnfolded(std::string_view text, std::string& out)
{
    if (!g_bAutoFolding) {
        out += text;
        return;
    }
    // Example: "a\r\n  b" becomes "a b"; a lone CR or LF is copied as it is.
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            i += 2;
            while (i < text.size() && MimeIsWhiteSpace(static_cast<unsigned char>(text[i])))
                ++i;
            out += ' ';
        } else {
            out += text[i++];
        }
    }
}

} // namespace

std::string_view MimeCharsetWithoutLanguage(std::string_view charset)
{
    return charset.substr(0, charset.find('*'));
}

std::vector<MimeTextRun> MimeSplitEncodedWords(std::string_view text)
{
    std::vector<MimeTextRun> runs;
    runs.reserve(4); // text, word, text: most values, without growing
    ForwardFinder finder(text);
    bool lastWasWord = false;
    size_t plainStart = 0;
    // Adds the plain text since plainStart to the last run if that run is plain, else starts a new
    // one; white space is dropped only when it lies between two words.
    const auto flushPlain = [&](size_t end, bool beforeWord) {
        const std::string_view plain = text.substr(plainStart, end - plainStart);
        if (plain.empty() || (beforeWord && lastWasWord && IsAllWhiteSpace(plain)))
            return;
        // A run with a charset holds decoded bytes, so plain text needs a run of its own.
        if (runs.empty() || !runs.back().strCharset.empty())
            runs.emplace_back();
        AppendUnfolded(plain, runs.back().strBytes);
        lastWasWord = false;
    };
    // A failed candidate moves p on by just one, so in "=?=?utf-8?q?x?=" the word at offset 2 is
    // still found.
    for (size_t p = text.find("=?"); p != std::string_view::npos; p = text.find("=?", p)) {
        EncodedWord word;
        if (!ReadEncodedWord(text, p, finder, word)) {
            ++p;
            continue;
        }
        flushPlain(p, true);
        // A word joins the previous run only if that run came from a word with the same charset,
        // so a multibyte character split across words comes out whole.
        if (!lastWasWord || !SameCharset(runs.back().strCharset, word.charset))
            runs.push_back({std::string(word.charset), {}});
        AppendDecoded(word, runs.back().strBytes);
        lastWasWord = true;
        // Both the plain text and the next search resume after the closing "?=".
        p = plainStart = word.end;
    }
    // The text after the last word, or the whole value if there was no word; white space at the
    // end is kept.
    flushPlain(text.size(), false);
    return runs;
}

} // namespace mime
