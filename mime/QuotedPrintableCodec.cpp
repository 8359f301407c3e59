/*
 * Encodes and decodes quoted-printable text. Encode makes one pass into pOut, tracking the current
 * output line's length and its last blank. A soft line break can then be inserted after that blank
 * by shifting bytes already written. GetEncodeLength gives the size to reserve, computed by
 * EncodeBound. Decode goes through DecodeBytes, which also serves a variant that reads '_' as
 * space.
 */
#include "mime/QuotedPrintableCodec_p.h"

#include "mime/MimeCharClass_p.h"

#include <cstring>

namespace {
constexpr int32_t kMaxLine = 76;

bool IsPlainPrintable(unsigned char c) { return c >= 0x21 && c <= 0x7E && c != '='; }

bool IsLoneDot(const unsigned char* in, int32_t i, int32_t n)
{
    return i >= 2 && i + 2 < n && in[i - 2] == '\r' && in[i - 1] == '\n' && in[i + 1] == '\r' && in[i + 2] == '\n';
}

unsigned char Nibble(unsigned char c) { return static_cast<unsigned char>((c <= '9' ? c - '0' : c - 55) & 0xF); }
}

int32_t CQuotedPrintableCodec::EncodeBound(int64_t nLength, int64_t nNonAlnum)
{
    // Each non-alphanumeric byte may grow to three, and 6 bytes are added per 74 of that; for 100
    // bytes with 10 non-alphanumeric, b is 120 and the bound 126.
    const int64_t b = nLength + 2 * nNonAlnum;
    return mime::MimeClampLength(b + (b / 74) * 6);
}

int32_t CQuotedPrintableCodec::GetEncodeLength() const
{
    int64_t k = 0;
    for (int32_t i = 0; i < m_nInputLength; ++i)
        k += mime::MimeIsAlnum(static_cast<unsigned char>(m_pInput[i])) ? 0 : 1;
    return EncodeBound(m_nInputLength, k);
}

int32_t CQuotedPrintableCodec::Encode(char* pOut, int32_t nCapacity) const
{
    const auto* in = reinterpret_cast<const unsigned char*>(m_pInput);
    const int32_t n = m_nInputLength;
    int32_t o = 0;
    int32_t nLine = 0;
    int32_t nSpace = -1; // output position of the last white space on this line
    for (int32_t i = 0; i < n && o < nCapacity; ++i) {
        const unsigned char c = in[i];
        bool bEscape;
        if (c == '\t' || c == ' ') {
            // A blank is escaped when it ends the input or, unless line breaks are quoted, when CR
            // follows it.
            bEscape = i == n - 1 || (!m_bQuoteLineBreak && in[i + 1] == '\r');
            // A blank at the start of a line is not kept as a break point.
            if (nLine > 0)
                nSpace = o;
        } else if (m_bQuoteLineBreak) {
            // With line breaks quoted, CR and LF are escaped like any other byte outside printable
            // ASCII.
            bEscape = !IsPlainPrintable(c);
        } else if (c == '\r' || c == '\n') {
            bEscape = false;
            // -1 becomes 0 once this byte is counted, so each CR and LF restarts the line count.
            nLine = -1;
            nSpace = -1;
        } else if (c == '.') {
            // A dot is escaped only when it stands alone between two CR LF pairs.
            bEscape = IsLoneDot(in, i, n);
        } else {
            bEscape = !IsPlainPrintable(c);
        }
        const int32_t w = bEscape ? 3 : 1;
        // A soft break is added when this byte would bring the line to 76, and only when its three
        // bytes fit.
        if (nLine + w >= kMaxLine && nCapacity - o >= 3) {
            if (nSpace >= 0 && nSpace < o) {
                // Break after the last white space so that the word after it moves to the next line.
                const int32_t nMoved = o - (nSpace + 1);
                // For a 74-byte line with a blank at output 70, bytes 71 to 73 move up three,
                // "=\r\n" goes at 71, and the new line starts with 3 bytes.
                std::memmove(pOut + nSpace + 4, pOut + nSpace + 1, static_cast<size_t>(nMoved));
                std::memcpy(pOut + nSpace + 1, "=\r\n", 3);
                nLine = nMoved;
            } else {
                std::memcpy(pOut + o, "=\r\n", 3);
                nLine = 0;
            }
            o += 3;
            nSpace = -1;
        }
        if (!bEscape) {
            if (o >= nCapacity)
                break;
            pOut[o++] = static_cast<char>(c);
            nLine += 1;
        } else if (nCapacity - o >= 3) {
            pOut[o++] = '=';
            pOut[o++] = mime::kMimeHexDigits[c >> 4];
            pOut[o++] = mime::kMimeHexDigits[c & 0xF];
            nLine += 3;
        }
    }
    return o;
}

int32_t CQuotedPrintableCodec::Decode(char* pOut, int32_t nCapacity) const
{
    return DecodeBytes(m_pInput, m_nInputLength, pOut, nCapacity, false);
}

int32_t CQuotedPrintableCodec::DecodeBytes(const char* pIn, int32_t nLength, char* pOut, int32_t nCapacity,
                                           bool bUnderscoreIsSpace)
{
    const auto* in = reinterpret_cast<const unsigned char*>(pIn);
    int32_t i = 0;
    int32_t o = 0;
    while (i < nLength && o < nCapacity) {
        const unsigned char c = in[i];
        if (c != '=') {
            // With bUnderscoreIsSpace, '_' becomes a space, the form encoded words use; Decode
            // passes false.
            pOut[o++] = (bUnderscoreIsSpace && c == '_') ? ' ' : static_cast<char>(c);
            ++i;
            continue;
        }
        // An '=' with fewer than two bytes after it ends decoding, and nothing from it on is
        // written.
        if (nLength - i - 1 < 2)
            break;
        const unsigned char a = in[i + 1];
        const unsigned char b = in[i + 2];
        if (mime::MimeIsHexDigit(a) && mime::MimeIsHexDigit(b)) {
            // Nibble handles both cases: "=4a" gives 4 and (97-55)&0xF = 10, so the byte 0x4A.
            pOut[o++] = static_cast<char>((Nibble(a) << 4) | Nibble(b));
            i += 3;
        } else if (a == '\r' && b == '\n') {
            i += 3;
        } else {
            pOut[o++] = static_cast<char>(a);
            i += 2;
        }
    }
    return o;
}
