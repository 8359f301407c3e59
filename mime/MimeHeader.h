#pragma once
#include "mime/MimeHeaderField.h"
#include "mime/MimeParameter.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum MediaType {
    MEDIA_TEXT = 0,
    MEDIA_IMAGE = 1,
    MEDIA_AUDIO = 2,
    MEDIA_VIDEO = 3,
    MEDIA_APPLICATION = 4,
    MEDIA_MULTIPART = 5,
    MEDIA_MESSAGE = 6,
    MEDIA_UNKNOWN = 7,
};

namespace mime {
// Which fields a load keeps, by name: a reader that needs a few fields skips copying the rest.
using MimeFieldFilter = bool (*)(std::string_view name);
// Field names are the same whatever the case of their ASCII letters.
bool MimeFieldNameIs(std::string_view name, std::string_view wanted);
} // namespace mime

// The fields of a message or body part, in the order parsed.
class CMimeHeader {
public:
    CMimeHeader() = default;
    virtual ~CMimeHeader() = default;
    CMimeHeader(const CMimeHeader&) = delete;
    CMimeHeader& operator=(const CMimeHeader&) = delete;
    CMimeHeader(CMimeHeader&&) = default;
    CMimeHeader& operator=(CMimeHeader&&) = default;

    virtual void Clear();
    virtual int64_t GetLength() const;
    // Returns the bytes written, or 0 when the header does not fit.
    virtual int64_t Store(char* pOut, int64_t nCapacity) const;
    // Appends the fields parsed from the range; returns the bytes consumed (empty line included), 0 on failure.
    virtual int64_t Load(const char* pData, int64_t nLength);
    // Load that keeps only the fields keep accepts (all when keep is null); the bytes consumed are the same.
    int64_t LoadFields(const char* pData, int64_t nLength, mime::MimeFieldFilter keep);

    const std::vector<CMimeHeaderField>& GetFields() const { return m_listFields; }
    void AddField(CMimeHeaderField field) { m_listFields.push_back(std::move(field)); }
    void AddField(std::string strName, std::string strValue, std::string strCharset = {});

    const CMimeHeaderField* FindField(const char* pszName) const;
    CMimeHeaderField* FindField(const char* pszName);
    const char* GetFieldValue(const char* pszName) const;
    std::string GetFieldParameter(const char* pszField, const char* pszParam) const;

    MediaType GetMediaType() const;
    void GetMainType(std::string& strOut) const;
    std::string GetBoundary() const { return GetFieldParameter("Content-Type", "boundary"); }
    std::string GetName() const { return GetFieldParameter("Content-Type", "name"); }
    std::string GetFilename() const { return GetFieldParameter("Content-Disposition", "filename"); }
    // A parameter in any form it may be written in (see MimeFindParameter), read from the raw field value.
    bool FindRawParameter(const char* pszField, const char* pszParam, mime::MimeParameterValue& value) const;
    // The name the sender gave the part: Content-Disposition "filename", else Content-Type "name"; false if none.
    bool FindAttachmentName(mime::MimeParameterValue& value) const;
    bool HasAttachmentDisposition() const;
    bool HasInlineDisposition() const;
    // A part is an attachment when it is named or its disposition is "attachment".
    bool IsAttachment() const;

protected:
    void TakeFields(CMimeHeader& other) { m_listFields = std::move(other.m_listFields); }

private:
    std::vector<CMimeHeaderField> m_listFields;
};
