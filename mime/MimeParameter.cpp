/*
 * Finds one parameter in a raw field value, in its plain form or its RFC 2231 forms. ReadParameter
 * splits the text between semicolons into a name and an unquoted value. MimeFindParameter sorts
 * each match by what follows the wanted name: nothing, "*", or "*N" and "*N*". It keeps numbered
 * sections in a map, joins them from 0 in order, and percent-decodes the encoded ones. Section 0
 * or the "*" form supplies the charset.
 */
#include "mime/MimeParameter.h"

#include "mime/EncodedText.h"
#include "mime/MimeCharClass_p.h"

#include <map>

namespace mime {

namespace {

// More pieces than any real name needs; bounds the work a hostile header can ask for.
constexpr int kMaxPieces = 1000;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool EqualNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && MimeStartsWithNoCase(a, b); }

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

struct Parameter {
    std::string_view name;
    std::string value;
};

// Reads the parameter at p (after its ';'); p ends at the next ';' outside a quoted string.
Parameter ReadParameter(std::string_view s, size_t& p)
{
    Parameter param;
    // A ';' before any '=' ends a name with no value, which comes back empty with p at that ';',
    // or npos at the end.
    const size_t nameEnd = s.find_first_of("=;", p);
    param.name = Trimmed(s.substr(p, nameEnd - p));
    p = nameEnd;
    if (p == std::string_view::npos || s[p] == ';')
        return param;
    ++p;
    while (p < s.size() && IsBlank(s[p]))
        ++p;
    if (p < s.size() && s[p] == '"') {
        // Inside quotes a backslash takes the next byte as is, and CR and LF are dropped so a
        // folded value joins up; for a="x\"y; z" the value is x"y; z.
        for (++p; p < s.size() && s[p] != '"'; ++p) {
            if (s[p] == '\\' && p + 1 < s.size())
                ++p;
            if (s[p] != '\r' && s[p] != '\n')
                param.value += s[p];
        }
        // Anything between the closing quote and the next ';' is ignored.
        p = s.find(';', p);
        return param;
    }
    const size_t end = s.find(';', p);
    param.value = Trimmed(s.substr(p, end == std::string_view::npos ? std::string_view::npos : end - p));
    p = end;
    return param;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = MimeToLower(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

std::string PercentDecoded(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // A '%' is decoded only when two hex digits follow, so "a%41" gives "aA" while "%4G" and a
        // '%' near the end stay as written.
        const int hi = s[i] == '%' && i + 2 < s.size() ? HexValue(s[i + 1]) : -1;
        const int lo = hi >= 0 ? HexValue(s[i + 2]) : -1;
        if (lo < 0) {
            out += s[i];
            continue;
        }
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// "charset'language'text": sets the charset and returns the text; a value without two quotes is all text.
std::string_view SplitCharset(std::string_view value, std::string& charset)
{
    // For "utf-8'en'abc" the charset comes from "utf-8" through MimeCharsetWithoutLanguage and
    // "abc" is returned; with fewer than two quotes the charset is left unchanged.
    const size_t first = value.find('\'');
    const size_t second = first == std::string_view::npos ? first : value.find('\'', first + 1);
    if (second == std::string_view::npos)
        return value;
    charset = MimeCharsetWithoutLanguage(value.substr(0, first));
    return value.substr(second + 1);
}

// The section number of "name*N" or "name*N*"; -1 for anything else.
int SectionOf(std::string_view rest, bool& encoded)
{
    encoded = !rest.empty() && rest.back() == '*';
    if (encoded)
        rest.remove_suffix(1);
    // At most four digits are read, so section numbers stay below 10000; leading zeros are
    // accepted, making name*01 section 1.
    if (rest.empty() || rest.size() > 4)
        return -1;
    int n = 0;
    for (const char c : rest) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

bool MimeFindParameter(std::string_view rawValue, std::string_view name, MimeParameterValue& value)
{
    // The result is reset first, so a miss leaves empty strings and bExtended false.
    value = {};
    bool plainFound = false;
    std::string plain;
    std::map<int, std::pair<bool, std::string>> sections;
    for (size_t p = rawValue.find(';'); p != std::string_view::npos && p < rawValue.size();) {
        ++p;
        Parameter param = ReadParameter(rawValue, p);
        // Names match as a case-insensitive prefix and the rest picks the form; a rest such as "x"
        // in "namex" matches no form and is skipped.
        if (param.name.size() < name.size() || !MimeStartsWithNoCase(param.name, name))
            continue;
        const std::string_view rest = param.name.substr(name.size());
        bool encoded = false;
        if (rest.empty()) {
            // Only the first plain value is kept.
            if (!plainFound)
                plain = std::move(param.value);
            plainFound = true;
        } else if (EqualNoCase(rest, "*")) {
            // A name*= value wins at once, over plain values and sections alike.
            value.bExtended = true;
            value.strBytes = PercentDecoded(SplitCharset(param.value, value.strCharset));
            return true;
        } else if (const int section = rest.front() == '*' ? SectionOf(rest.substr(1), encoded) : -1;
                   section >= 0 && section < kMaxPieces && !sections.contains(section)) {
            sections.emplace(section, std::make_pair(encoded, std::move(param.value)));
        }
    }
    // Sections win over a plain value only when section 0 exists; without it they are ignored.
    if (sections.contains(0)) {
        value.bExtended = true;
        int expected = 0;
        for (const auto& [section, piece] : sections) {
            // Joining runs from 0 and stops at the first gap: name*0*=utf-8''a%20, name*1=b and
            // name*3=c give "a bb", with the charset taken from section 0 only.
            if (section != expected++)
                break;
            const auto& [encoded, text] = piece;
            std::string_view bytes = text;
            if (encoded && section == 0)
                bytes = SplitCharset(bytes, value.strCharset);
            value.strBytes += encoded ? PercentDecoded(bytes) : std::string(bytes);
        }
        return true;
    }
    value.strBytes = std::move(plain);
    return plainFound;
}

} // namespace mime
