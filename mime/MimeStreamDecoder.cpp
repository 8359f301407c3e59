/*
 * Decodes transfer-encoded content piece by piece along a path chosen from the exact dynamic type
 * of the codec the registry creates. For base64 and quoted-printable, partial bits or held bytes
 * stay in members between Feed calls. Identity content is appended directly. Input for any other
 * codec is gathered in m_whole and decoded once in Finish. Feed may run any number of times before
 * Finish, which drops held quoted-printable bytes.
 */
#include "mime/MimeStreamDecoder.h"

#include "mime/Base64Codec_p.h"
#include "mime/CodecRegistry.h"
#include "mime/MimeCharClass_p.h"
#include "mime/QuotedPrintableCodec_p.h"

#include <typeinfo>

namespace {

char HexByte(unsigned char a, unsigned char b)
{
    // Upper and lower case hex both map correctly: 'a' minus 55 is 42, whose low four bits are 10.
    const auto nibble = [](unsigned char c) { return (c <= '9' ? c - '0' : c - 55) & 0xF; };
    return static_cast<char>((nibble(a) << 4) | nibble(b));
}

} // namespace

CMimeStreamDecoder::CMimeStreamDecoder(const char* pszEncoding) : m_pCodec(mime::CreateCodec(pszEncoding))
{
    const CMimeCodec& codec = *m_pCodec;
    // typeid of the dereferenced codec gives its dynamic type and the comparisons are exact, so a
    // class derived from CBase64Codec or CQuotedPrintableCodec takes the Whole path.
    const std::type_info& type = typeid(codec);
    if (type == typeid(CBase64Codec))
        m_kind = Kind::Base64;
    else if (type == typeid(CQuotedPrintableCodec))
        m_kind = Kind::QuotedPrintable;
    else if (type == typeid(CMimeCodec))
        m_kind = Kind::Identity;
    else
        m_kind = Kind::Whole;
}

CMimeStreamDecoder::~CMimeStreamDecoder() = default;

void CMimeStreamDecoder::Feed(std::string_view piece, std::string& out)
{
    switch (m_kind) {
    case Kind::Identity: out.append(piece); break;
    case Kind::Base64: FeedBase64(piece, out); break;
    case Kind::QuotedPrintable: FeedQuotedPrintable(piece, out); break;
    case Kind::Whole: m_whole.append(piece); break;
    }
}

void CMimeStreamDecoder::Finish(std::string& out)
{
    // A quoted-printable "=" without two bytes after it ends the content, as the codec stops there.
    m_nHeld = 0;
    if (m_kind != Kind::Whole)
        return;
    m_pCodec->SetInput(m_whole.data(), mime::MimeClampLength(static_cast<int64_t>(m_whole.size())), false);
    const size_t before = out.size();
    out.resize(before + static_cast<size_t>(m_pCodec->GetOutputLength()));
    // The output is sized by the codec's estimate, then cut to the count it reports, or to nothing
    // when that count is not positive.
    const int32_t n = m_pCodec->GetOutput(out.data() + before, static_cast<int32_t>(out.size() - before));
    out.resize(before + static_cast<size_t>(n > 0 ? n : 0));
    m_whole.clear();
}

void CMimeStreamDecoder::FeedBase64(std::string_view piece, std::string& out)
{
    const auto* in = reinterpret_cast<const unsigned char*>(piece.data());
    const size_t n = piece.size();
    const std::array<uint8_t, 256>& kDecode = CBase64Codec::DecodeTable();
    size_t i = 0;
    out.reserve(out.size() + n / 4 * 3 + 3);
    while (i < n && !m_bStopped) {
        // Whole groups of four alphabet characters, the common case, three bytes at a time.
        while (m_nBits == 0 && n - i >= 4) {
            const uint32_t a = kDecode[in[i]], b = kDecode[in[i + 1]], c = kDecode[in[i + 2]], d = kDecode[in[i + 3]];
            // Any table value of 64 or more in the group sends it to the one-at-a-time path below.
            if ((a | b | c | d) >= 64)
                break;
            // Four characters give 24 bits, written as bits 23-16, 15-8 and 7-0.
            const uint32_t v = (a << 18) | (b << 12) | (c << 6) | d;
            const char bytes[3] = {static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
            out.append(bytes, 3);
            i += 4;
        }
        if (i >= n)
            break;
        const uint8_t v = kDecode[in[i++]];
        // A skipped character changes no state; a stop character ends decoding for this piece and
        // every later one.
        if (v == CBase64Codec::kSkipValue)
            continue;
        if (v == CBase64Codec::kStopValue) {
            m_bStopped = true;
            break;
        }
        // Each character adds six bits and a byte goes out once eight are held; m_nBits runs 6, 4,
        // 2, 0 over four characters, so the fast path resumes, even across pieces.
        m_nAcc = (m_nAcc << 6) | v;
        m_nBits += 6;
        if (m_nBits >= 8) {
            m_nBits -= 8;
            out += static_cast<char>(m_nAcc >> m_nBits);
            // Only the bits not yet written stay in the accumulator.
            m_nAcc &= (1u << m_nBits) - 1;
        }
    }
}

void CMimeStreamDecoder::FeedQuotedPrintable(std::string_view piece, std::string& out)
{
    for (const char c : piece) {
        if (m_nHeld == 0) {
            if (c == '=')
                m_held[m_nHeld++] = c;
            else
                out += c;
            continue;
        }
        if (m_nHeld == 1) {
            // The byte after '=' is held, as the pair can be judged only once the byte after it
            // arrives.
            m_held[m_nHeld++] = c;
            continue;
        }
        const auto a = static_cast<unsigned char>(m_held[1]);
        const auto b = static_cast<unsigned char>(c);
        m_nHeld = 0;
        // Two hex digits give one byte; '=' CR LF is a soft break and yields nothing.
        if (mime::MimeIsHexDigit(a) && mime::MimeIsHexDigit(b)) {
            out += HexByte(a, b);
        } else if (a != '\r' || b != '\n') {
            // An "=" before anything else stands for the byte after it; the byte after that starts afresh.
            out += static_cast<char>(a);
            // Feeding c again by itself lets a second '=' there start a new escape, as DecodeBytes
            // reads that byte afresh.
            FeedQuotedPrintable(std::string_view(&c, 1), out);
        }
    }
}
