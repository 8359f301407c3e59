/*
 * Base64 encoding and decoding for CBase64Codec, with static byte routines that the encoded-word
 * code reuses. Encoding turns each 3-byte group into 4 alphabet characters, pads a short last
 * group with "=", and can end each 76-character line with CR LF. Decoding looks every byte up in a
 * 256-entry table that marks non-alphabet bytes to skip and "=" to stop. Every routine writes at
 * most nCapacity bytes and returns the count written; the length bounds tell callers how much to
 * allocate first.
 */
#include "mime/Base64Codec_p.h"

#include <array>

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int32_t kLineChars = 76;
// Both markers are 64 or more, above every alphabet value (0 to 63), so a single comparison tells
// them apart from data.
constexpr uint8_t kSkip = 0x40; // any byte outside the alphabet: line breaks, blanks, stray bytes
constexpr uint8_t kStop = 0x80; // the padding "="

constexpr std::array<uint8_t, 256> MakeDecodeTable()
{
    std::array<uint8_t, 256> table{};
    for (auto& v : table)
        v = kSkip;
    // The alphabet position becomes the decoded value: 'A' gives 0 and '/' gives 63.
    for (uint8_t i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    table['='] = kStop;
    return table;
}
constexpr std::array<uint8_t, 256> kDecode = MakeDecodeTable();

// Writes up to 4 characters of one group, as many as fit.
int32_t PutChars(const char* chars, int32_t nCount, char* pOut, int32_t nCapacity, int32_t o)
{
    for (int32_t j = 0; j < nCount && o < nCapacity; ++j)
        pOut[o++] = chars[j];
    return o;
}
}

int32_t CBase64Codec::EncodeBound(int64_t nLength, bool bLineBreaks)
{
    // Example: 5 bytes give (5+2)/3*4 = 8 characters; with line breaks, 2 are added per full
    // 76-character line (none here) plus 2 for the final CR LF, so the bound is 10.
    const int64_t r = (nLength + 2) / 3 * 4;
    return mime::MimeClampLength(bLineBreaks ? r + (r / kLineChars) * 2 + 2 : r);
}

int32_t CBase64Codec::GetEncodeLength() const { return EncodeBound(m_nInputLength, m_bAddLineBreak); }

// Each 4 characters give at most 3 bytes, and the +2 covers a partial last group; 10 characters
// give 7+2 = 9.
int32_t CBase64Codec::GetDecodeLength() const { return mime::MimeClampLength(int64_t{m_nInputLength} * 3 / 4 + 2); }

int32_t CBase64Codec::Encode(char* pOut, int32_t nCapacity) const
{
    return EncodeBytes(m_pInput, m_nInputLength, pOut, nCapacity, m_bAddLineBreak);
}

int32_t CBase64Codec::Decode(char* pOut, int32_t nCapacity) const
{
    return DecodeBytes(m_pInput, m_nInputLength, pOut, nCapacity);
}

int32_t CBase64Codec::EncodeBytes(const char* pIn, int32_t nLength, char* pOut, int32_t nCapacity, bool bLineBreaks)
{
    const auto* in = reinterpret_cast<const unsigned char*>(pIn);
    int32_t o = 0;
    int32_t nLine = 0;
    // Stops once the output is full, so output for a small capacity is cut off, not an error.
    for (int32_t i = 0; i < nLength && o < nCapacity; i += 3) {
        // The last group may hold 1 or 2 bytes; the missing bytes are read as zero.
        const int32_t nGroup = nLength - i < 3 ? nLength - i : 3;
        const uint32_t v = (uint32_t{in[i]} << 16) | (nGroup > 1 ? uint32_t{in[i + 1]} << 8 : 0) |
                           (nGroup > 2 ? uint32_t{in[i + 2]} : 0);
        const char chars[4] = {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63],
                               kAlphabet[v & 63]};
        // Only nGroup+1 characters carry data: 1 byte needs 2 characters, 2 bytes need 3, 3 bytes
        // need 4.
        o = PutChars(chars, nGroup + 1, pOut, nCapacity, o);
        // Padding is written whole or not at all, never as a single "=" where two are due.
        if (nGroup < 3 && nCapacity - o >= 3 - nGroup)
            o = PutChars("==", 3 - nGroup, pOut, nCapacity, o);
        // Counts four per group even when capacity cut the group short; a line therefore breaks
        // after every 19 groups.
        nLine += 4;
        if (bLineBreaks && nLine >= kLineChars) {
            if (nCapacity - o >= 2)
                o = PutChars("\r\n", 2, pOut, nCapacity, o);
            nLine = 0;
        }
    }
    // Ends a last partial line with CR LF when room remains.
    if (bLineBreaks && nLine > 0 && nCapacity - o >= 2)
        o = PutChars("\r\n", 2, pOut, nCapacity, o);
    return o;
}

int32_t CBase64Codec::DecodeBytes(const char* pIn, int32_t nLength, char* pOut, int32_t nCapacity)
{
    const auto* in = reinterpret_cast<const unsigned char*>(pIn);
    int32_t i = 0;
    int32_t o = 0;
    uint32_t nBits = 0;
    uint32_t nAcc = 0;
    while (i < nLength && o < nCapacity) {
        // Whole groups of four alphabet characters, the common case, three bytes at a time.
        while (nBits == 0 && nLength - i >= 4 && nCapacity - o >= 3) {
            const uint32_t a = kDecode[in[i]], b = kDecode[in[i + 1]], c = kDecode[in[i + 2]], d = kDecode[in[i + 3]];
            // Any skip or stop byte in the group makes the OR 64 or more, and the group goes to
            // the byte-at-a-time path.
            if ((a | b | c | d) >= 64)
                break;
            const uint32_t v = (a << 18) | (b << 12) | (c << 6) | d;
            pOut[o] = static_cast<char>(v >> 16);
            pOut[o + 1] = static_cast<char>(v >> 8);
            pOut[o + 2] = static_cast<char>(v);
            o += 3;
            i += 4;
        }
        if (i >= nLength || o >= nCapacity)
            break;
        // The slow path handles line breaks, stray bytes and partial groups one character at a
        // time.
        const uint8_t v = kDecode[in[i++]];
        if (v == kSkip)
            continue;
        // The first "=" ends decoding; nothing after it is decoded, even more base64 text.
        if (v == kStop)
            break;
        nAcc = (nAcc << 6) | v;
        nBits += 6;
        // Example: 'T' (19) gives 6 bits, then 'Q' (16) makes 12 bits, 1232; the top 8, 1232 >> 4
        // = 0x4D ('M'), are written and 4 bits stay in nAcc.
        if (nBits >= 8) {
            nBits -= 8;
            pOut[o++] = static_cast<char>(nAcc >> nBits);
            nAcc &= (1u << nBits) - 1;
        }
    }
    // Fewer than 8 leftover bits at the end make no byte and are dropped.
    return o;
}
