#pragma once
#include "mime/MimeCodec.h"

#include <memory>
#include <string>
#include <string_view>

// Decodes a transfer-encoded content that arrives in pieces, giving the same bytes as the codec the
// registry names for the encoding would give for the whole content at once. Base64, quoted-printable and the
// identity keep a few bytes of state between pieces; any other registered codec sees the whole content at
// the end (there is no way to feed it in pieces).
class CMimeStreamDecoder {
public:
    explicit CMimeStreamDecoder(const char* pszEncoding);
    ~CMimeStreamDecoder();
    CMimeStreamDecoder(const CMimeStreamDecoder&) = delete;
    CMimeStreamDecoder& operator=(const CMimeStreamDecoder&) = delete;

    // Decodes the next piece, appending what it yields to out.
    void Feed(std::string_view piece, std::string& out);
    // Ends the content, appending what is still held.
    void Finish(std::string& out);

private:
    enum class Kind { Identity, Base64, QuotedPrintable, Whole };
    void FeedBase64(std::string_view piece, std::string& out);
    void FeedQuotedPrintable(std::string_view piece, std::string& out);

    Kind m_kind = Kind::Identity;
    std::unique_ptr<CMimeCodec> m_pCodec;
    std::string m_whole; // the input of a codec that cannot take pieces
    bool m_bStopped = false;
    uint32_t m_nBits = 0;
    uint32_t m_nAcc = 0;
    char m_held[2] = {}; // quoted-printable: the "=" and the byte after it, until the next byte tells
    int m_nHeld = 0;
};
