#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mime {

// A stretch of header text: bytes as written (no charset), or the decoded bytes of one or more adjacent
// encoded words that name the same charset.
struct MimeTextRun {
    std::string strCharset; // as the words name it, language suffix removed; empty for text as written
    std::string strBytes;
};

// Splits a raw header value into runs. Folds stay as written (one space each with g_bAutoFolding); encoded words (RFC 2047, B or Q, either case
// of hex) are decoded to the bytes of their charset; white space between two encoded words is dropped, and
// adjacent words of one charset join, so a character split across two words comes out whole.
std::vector<MimeTextRun> MimeSplitEncodedWords(std::string_view text);

// "charset*language" (RFC 2231) without the language.
std::string_view MimeCharsetWithoutLanguage(std::string_view charset);

} // namespace mime
