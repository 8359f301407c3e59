/*
 * Keeps a header's fields in the order they appeared. LoadFields measures and appends fields one
 * at a time until the blank line; Store writes them back followed by that line, and GetLength
 * sizes the same bytes. Name lookups ignore case and take the first match, and the attachment and
 * media type queries read Content-Disposition and Content-Type through them.
 */
#include "mime/MimeHeader.h"

#include "mime/MimeCharClass_p.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {
constexpr std::array<std::string_view, 7> kMediaTypeNames = {"text",        "image",     "audio",  "video",
                                                             "application", "multipart", "message"};
}

void CMimeHeader::Clear() { m_listFields.clear(); }

int64_t CMimeHeader::GetLength() const
{
    int64_t nTotal = 2;
    for (const CMimeHeaderField& field : m_listFields)
        nTotal += field.GetLength();
    return nTotal;
}

int64_t CMimeHeader::Store(char* pOut, int64_t nCapacity) const
{
    int64_t o = 0;
    for (const CMimeHeaderField& field : m_listFields) {
        const int64_t n = field.Store(pOut + o, nCapacity - o);
        // One field that does not fit makes the whole Store return 0, as does missing room for the
        // final CR LF.
        if (n == 0)
            return 0;
        o += n;
    }
    if (nCapacity - o < 2)
        return 0;
    pOut[o++] = '\r';
    pOut[o++] = '\n';
    return o;
}

bool mime::MimeFieldNameIs(std::string_view name, std::string_view wanted) { return mime::MimeEqualNoCase(name, wanted); }

int64_t CMimeHeader::Load(const char* pData, int64_t nLength) { return LoadFields(pData, nLength, nullptr); }

// Appends to the fields already held. Returns the offset after the blank line, or the offset
// reached at the end of input or at a NUL where a field would start. Returns 0 for empty input or
// an unmeasurable field; fields appended by then stay in the list.
int64_t CMimeHeader::LoadFields(const char* pData, int64_t nLength, mime::MimeFieldFilter keep)
{
    int64_t nOffset = 0;
    m_listFields.reserve(m_listFields.size() + 8); // most headers, without growing field by field
    while (nOffset < nLength && pData[nOffset] != '\0') {
        if (pData[nOffset] == '\r')
            return std::min(nOffset + 2, nLength); // a lone CR at the very end must not claim a byte past it
        const CMimeHeaderField::Extent extent = CMimeHeaderField::Measure(pData + nOffset, nLength - nOffset);
        if (extent.nConsumed == 0)
            return 0;
        // Taken in place: a field moved in afterwards would cost its strings twice.
        if (!keep || keep(extent.name))
            m_listFields.emplace_back().Assign(extent);
        nOffset += extent.nConsumed;
    }
    return nOffset;
}

void CMimeHeader::AddField(std::string strName, std::string strValue, std::string strCharset)
{
    CMimeHeaderField field;
    field.SetName(std::move(strName));
    field.SetValue(std::move(strValue));
    field.SetCharset(std::move(strCharset));
    m_listFields.push_back(std::move(field));
}

// A null name is searched as the empty name; when a name appears more than once, the first field
// wins.
const CMimeHeaderField* CMimeHeader::FindField(const char* pszName) const
{
    const std::string_view name(pszName ? pszName : "");
    for (const CMimeHeaderField& field : m_listFields)
        if (mime::MimeEqualNoCase(field.GetNameString(), name))
            return &field;
    return nullptr;
}

CMimeHeaderField* CMimeHeader::FindField(const char* pszName)
{
    return const_cast<CMimeHeaderField*>(std::as_const(*this).FindField(pszName));
}

const char* CMimeHeader::GetFieldValue(const char* pszName) const
{
    const CMimeHeaderField* pField = FindField(pszName);
    return pField ? pField->GetValue() : nullptr;
}

std::string CMimeHeader::GetFieldParameter(const char* pszField, const char* pszParam) const
{
    std::string strValue;
    if (const CMimeHeaderField* pField = FindField(pszField))
        pField->GetParameter(pszParam, strValue);
    return strValue;
}

bool CMimeHeader::FindRawParameter(const char* pszField, const char* pszParam, mime::MimeParameterValue& value) const
{
    const CMimeHeaderField* pField = FindField(pszField);
    return pField && mime::MimeFindParameter(pField->GetRawValueString(), pszParam ? pszParam : "", value);
}

bool CMimeHeader::FindAttachmentName(mime::MimeParameterValue& value) const
{
    return (FindRawParameter("Content-Disposition", "filename", value) && !value.strBytes.empty()) ||
           (FindRawParameter("Content-Type", "name", value) && !value.strBytes.empty());
}

namespace {
bool DispositionIs(const CMimeHeader& header, std::string_view type)
{
    const char* pszValue = header.GetFieldValue("Content-Disposition");
    std::string_view value = pszValue ? pszValue : "";
    while (!value.empty() && mime::MimeIsWhiteSpace(static_cast<unsigned char>(value.front())))
        value.remove_prefix(1);
    const size_t nEnd = value.find_first_of("; \t\r\n");
    // The first token, after leading white space and up to a semicolon or white space, must equal
    // type in full: Attachment; filename=a matches attachment, attachments does not. A missing
    // field gives false.
    return value.substr(0, nEnd).size() == type.size() && mime::MimeStartsWithNoCase(value, type);
}
}

bool CMimeHeader::HasAttachmentDisposition() const { return DispositionIs(*this, "attachment"); }

bool CMimeHeader::HasInlineDisposition() const { return DispositionIs(*this, "inline"); }

bool CMimeHeader::IsAttachment() const
{
    mime::MimeParameterValue name;
    // A non-empty file name makes a part an attachment even when its disposition is inline.
    return HasAttachmentDisposition() || FindAttachmentName(name);
}

MediaType CMimeHeader::GetMediaType() const
{
    const CMimeHeaderField* pField = FindField("Content-Type");
    const std::string_view value = pField ? std::string_view(pField->GetValueString()) : std::string_view("text");
    // The index of the first name the value starts with is cast to MediaType, so the order of
    // kMediaTypeNames decides the result; a missing field reads as text, index 0.
    for (size_t i = 0; i < kMediaTypeNames.size(); ++i)
        if (mime::MimeStartsWithNoCase(value, kMediaTypeNames[i]))
            return static_cast<MediaType>(i);
    return MEDIA_UNKNOWN;
}

void CMimeHeader::GetMainType(std::string& strOut) const
{
    const CMimeHeaderField* pField = FindField("Content-Type");
    if (!pField) {
        strOut = "text";
        return;
    }
    const std::string& value = pField->GetValueString();
    // Everything before the first slash, or the whole value when there is none, with case kept as
    // written.
    strOut.assign(value, 0, value.find('/'));
}
