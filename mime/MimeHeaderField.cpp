/*
 * Parses, lazily decodes, queries and writes one header field. Measure finds where a field lies in
 * a buffer, and Assign copies it in one of two ways. A plain value is stored as the value
 * directly. A value with encoded words or folds is kept raw with m_bPending set. Getters then
 * reach Decode through DecodePending, which runs the coder that CreateFieldCoder picks by field
 * name. GetLength and Store each make a fresh coder in the writing direction with the stored
 * charset, and GetLength gives the size Store needs. FindParameter and GetParameter scan the
 * decoded value.
 */
#include "mime/MimeHeaderField.h"

#include "mime/ByteSearch_p.h"
#include "mime/FieldCoderRegistry.h"
#include "mime/MimeCharClass_p.h"

#include <cstring>

namespace {
// A byte counts toward an unquoted value when it is above space and not a MIME special, or is
// 8-bit, or is '.', which is accepted whatever MimeIsSpecial says of it.
bool IsTokenByte(unsigned char c) { return c == '.' || c >= 0x80 || (c > ' ' && !mime::MimeIsSpecial(c)); }

// End of the value that starts at nStart: through the closing quote of a quoted string, or over a token.
size_t ParameterValueEnd(const std::string& v, size_t nStart)
{
    const size_t n = v.size();
    if (nStart < n && v[nStart] == '"') {
        // The search stops at a NUL as well as at a quote, so a NUL before the closing quote
        // counts as no closing quote; for "a b" at nStart 0 the result is 5, just past the closing
        // quote.
        const size_t nClose = v.find_first_of(std::string_view("\"\0", 2), nStart + 1);
        if (nClose != std::string::npos && v[nClose] == '"')
            return nClose + 1;
        return nStart; // an unclosed quote is a special, so the value is empty
    }
    size_t i = nStart;
    while (i < n && IsTokenByte(static_cast<unsigned char>(v[i])))
        ++i;
    return i;
}
}

void CMimeHeaderField::GetValueWithoutParameters(std::string& strOut) const
{
    DecodePending();
    // Everything from the first ';' on is dropped, then the blanks before it, so "text/plain ;
    // charset=x" yields "text/plain"; a value without ';' is copied whole.
    const size_t nSemicolon = m_strValue.find(';');
    if (nSemicolon == std::string::npos) {
        strOut = m_strValue;
        return;
    }
    size_t nEnd = nSemicolon;
    while (nEnd > 0 && mime::MimeIsWhiteSpace(static_cast<unsigned char>(m_strValue[nEnd - 1])))
        --nEnd;
    strOut.assign(m_strValue, 0, nEnd);
}

bool CMimeHeaderField::FindParameter(const char* pszParam, int64_t& nOffset, int64_t& nLength) const
{
    // GetValueString decodes a pending value first, so the offsets returned index the same decoded
    // string that GetParameter then slices.
    const std::string& v = GetValueString();
    const std::string_view wanted(pszParam ? pszParam : "");
    const size_t n = v.size();
    size_t p = v.find(';');
    while (p != std::string::npos && p < n) {
        // Each pass starts at a ';' or where the previous value ended, and skips blanks and any
        // run of semicolons before the next name.
        while (p < n && (mime::MimeIsWhiteSpace(static_cast<unsigned char>(v[p])) || v[p] == ';'))
            ++p;
        const size_t nName = p;
        while (p < n && v[p] != '=' && v[p] != '\0')
            ++p;
        // A name with no '=' after it, or a NUL before one, ends the search with false even if
        // later text would match.
        if (p >= n || v[p] == '\0')
            return false;
        ++p;
        while (p < n && (v[p] == ' ' || v[p] == '\t' || v[p] == '\r' || v[p] == '\n'))
            ++p;
        const size_t nValueEnd = ParameterValueEnd(v, p);
        const size_t nAfterName = nName + wanted.size();
        // The wanted name must be a case-insensitive prefix followed directly by a blank or '=',
        // so "charset" matches "Charset =x" but not "charsetx=y"; a null pszParam matches only a
        // name that is empty.
        if (nAfterName < n && mime::MimeStartsWithNoCase(std::string_view(v).substr(nName), wanted) &&
            (mime::MimeIsWhiteSpace(static_cast<unsigned char>(v[nAfterName])) || v[nAfterName] == '=')) {
            // The span includes the value's quotes; it is empty when the text after '=' is neither
            // a token nor a closed quoted string.
            nOffset = static_cast<int64_t>(p);
            nLength = static_cast<int64_t>(nValueEnd - p);
            return true;
        }
        p = nValueEnd;
    }
    return false;
}

bool CMimeHeaderField::GetParameter(const char* pszParam, std::string& strOut) const
{
    strOut.clear();
    int64_t nOffset = 0;
    int64_t nLength = 0;
    if (!FindParameter(pszParam, nOffset, nLength))
        return false;
    // Only one quote is dropped from each end; backslash escapes inside are kept as written.
    std::string_view value = std::string_view(m_strValue).substr(static_cast<size_t>(nOffset), static_cast<size_t>(nLength));
    if (!value.empty() && value.front() == '"')
        value.remove_prefix(1);
    if (!value.empty() && value.back() == '"')
        value.remove_suffix(1);
    strOut.assign(value);
    return true;
}

CMimeHeaderField::Extent CMimeHeaderField::Measure(const char* pData, int64_t nLength)
{
    Extent extent;
    int64_t nLine = 0;
    // Lines that start with white space are skipped whole; a line that starts with CR is the empty
    // line ending the header, so it gives nConsumed 0.
    while (nLine < nLength && mime::MimeIsWhiteSpace(static_cast<unsigned char>(pData[nLine]))) {
        if (pData[nLine] == '\r')
            return extent;
        const int64_t nEnd = mime::MimeFindCrLf(pData, nLine, nLength);
        if (nEnd < 0)
            return extent;
        nLine = nEnd + 2;
    }
    int64_t p = nLine;
    // Without a ':' on the line the name stays empty and the whole line is the value.
    while (p < nLength && pData[p] != ':' && pData[p] != '\r' && pData[p] != '\n' && pData[p] != '\0')
        ++p;
    int64_t nValue = nLine;
    if (p < nLength && pData[p] == ':') {
        extent.name = std::string_view(pData + nLine, static_cast<size_t>(p - nLine));
        nValue = p + 1;
    }
    while (nValue < nLength && (pData[nValue] == ' ' || pData[nValue] == '\t'))
        ++nValue;
    int64_t nEnd = mime::MimeFindCrLf(pData, nValue, nLength);
    // A value with no CR LF after it yields nConsumed 0, even when a name was found.
    if (nEnd < 0)
        return extent;
    // Each next line that starts with a space or tab folds into this value: for "Subject: a\r\n
    // b\r\nX" the value is "a\r\n b" and nConsumed is 16.
    while (nEnd + 2 < nLength && (pData[nEnd + 2] == '\t' || pData[nEnd + 2] == ' ')) {
        nEnd = mime::MimeFindCrLf(pData, nEnd + 2, nLength);
        if (nEnd < 0)
            return extent;
    }
    extent.value = std::string_view(pData + nValue, static_cast<size_t>(nEnd - nValue));
    extent.nConsumed = nEnd + 2;
    return extent;
}

int64_t CMimeHeaderField::Load(const char* pData, int64_t nLength)
{
    const Extent extent = Measure(pData, nLength);
    // Assign runs whatever Measure found, so callers can tell success only by the returned count.
    Assign(extent);
    return extent.nConsumed;
}

void CMimeHeaderField::Assign(const Extent& extent)
{
    m_strName.assign(extent.name);
    m_strValue.clear();
    m_strRawValue.clear();
    m_strCharset.clear();
    m_bPending = false;
    const std::string_view raw = extent.value;
    // A value without encoded words or folded lines decodes to itself, so no coder is made for it.
    if (static_cast<int64_t>(raw.size()) <= mime::kMimeMaxLength && raw.find("=?") == std::string_view::npos &&
        raw.find('\r') == std::string_view::npos) {
        m_strValue.assign(raw);
        return;
    }
    // Longer values, and those holding "=?" or CR, are kept raw and decoded on first access;
    // m_strValue stays empty until then.
    m_strRawValue.assign(raw);
    m_bPending = true;
}

void CMimeHeaderField::Decode() const
{
    // The flag is cleared before decoding, so the field counts as decoded from here on; the raw
    // value stays for GetRawValueString.
    m_bPending = false;
    const auto pCoder = mime::CreateFieldCoder(m_strName.c_str());
    pCoder->SetInput(m_strRawValue.data(), mime::MimeClampLength(static_cast<int64_t>(m_strRawValue.size())), false);
    // The output is first sized by the coder's estimate, then cut to the count GetOutput reports.
    m_strValue.resize(static_cast<size_t>(pCoder->GetOutputLength()));
    m_strValue.resize(static_cast<size_t>(pCoder->GetOutput(m_strValue.data(), static_cast<int32_t>(m_strValue.size()))));
    m_strCharset = pCoder->GetCharset();
}

int64_t CMimeHeaderField::GetLength() const
{
    DecodePending();
    const auto pCoder = mime::CreateFieldCoder(m_strName.c_str());
    pCoder->SetCharset(m_strCharset);
    pCoder->SetInput(m_strValue.data(), mime::MimeClampLength(static_cast<int64_t>(m_strValue.size())), true);
    // The 4 bytes are ": " and the final CR LF; a "To" field whose value encodes to 5 bytes needs
    // 11.
    return static_cast<int64_t>(m_strName.size()) + 4 + pCoder->GetOutputLength();
}

int64_t CMimeHeaderField::Store(char* pOut, int64_t nCapacity) const
{
    DecodePending();
    const auto nName = static_cast<int64_t>(m_strName.size());
    // Only the name and its four fixed bytes are checked here; the value gets the capacity left
    // after those four bytes, which keeps room for the CR LF.
    if (nCapacity < nName + 4)
        return 0;
    std::memcpy(pOut, m_strName.data(), static_cast<size_t>(nName));
    pOut[nName] = ':';
    pOut[nName + 1] = ' ';
    const auto pCoder = mime::CreateFieldCoder(m_strName.c_str());
    pCoder->SetCharset(m_strCharset);
    pCoder->SetInput(m_strValue.data(), mime::MimeClampLength(static_cast<int64_t>(m_strValue.size())), true);
    const int32_t nValue = pCoder->GetOutput(pOut + nName + 2, mime::MimeClampLength(nCapacity - nName - 4));
    pOut[nName + 2 + nValue] = '\r';
    pOut[nName + 3 + nValue] = '\n';
    return nName + 4 + nValue;
}
