/*
 * The base64 transfer-encoding codec: the instance calls work on the input held by CMimeCodec, the
 * static calls on any buffer, and all of them return the number of bytes written.
 */
#pragma once
#include "mime/MimeCodec.h"

class CBase64Codec : public CMimeCodec {
public:
    void SetAddLineBreak(bool bAdd) { m_bAddLineBreak = bAdd; }

    int32_t GetEncodeLength() const override;
    int32_t GetDecodeLength() const override;
    int32_t Encode(char* pOut, int32_t nCapacity) const override;
    int32_t Decode(char* pOut, int32_t nCapacity) const override;

    // Shared with encoded words, which use base64 without line breaks.
    static int32_t DecodeBytes(const char* pIn, int32_t nLength, char* pOut, int32_t nCapacity);
    static int32_t EncodeBytes(const char* pIn, int32_t nLength, char* pOut, int32_t nCapacity, bool bLineBreaks);
    // An upper bound on the characters EncodeBytes writes for nLength input bytes, clamped by
    // MimeClampLength.
    static int32_t EncodeBound(int64_t nLength, bool bLineBreaks);

private:
    // On by default, so encoded bodies get a CR LF every 76 characters unless
    // SetAddLineBreak(false) is called.
    bool m_bAddLineBreak = true;
};
