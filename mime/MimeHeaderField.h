#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// One header field: name as written, decoded value (folds kept), charset of its first encoded word, and the
// value as it was read (encoded words and folds untouched), which readers decode in the charsets it names.
// A read value with encoded words or folds is decoded at its first use: listing reads only the raw values.
// So even the const getters of one field must not be called from two threads at once.
class CMimeHeaderField {
public:
    const char* GetName() const { return m_strName.c_str(); }
    const char* GetValue() const { return GetValueString().c_str(); }
    const char* GetCharset() const
    {
        DecodePending();
        return m_strCharset.c_str();
    }
    const std::string& GetNameString() const { return m_strName; }
    const std::string& GetValueString() const
    {
        DecodePending();
        return m_strValue;
    }
    // The value as read; for a field built in code, the value itself.
    const std::string& GetRawValueString() const { return m_strRawValue.empty() ? m_strValue : m_strRawValue; }
    void SetName(std::string strName) { m_strName = std::move(strName); }
    void SetValue(std::string strValue)
    {
        m_strValue = std::move(strValue);
        m_strRawValue.clear();
        m_bPending = false;
    }
    void SetCharset(std::string strCharset)
    {
        DecodePending();
        m_strCharset = std::move(strCharset);
    }

    void GetValueWithoutParameters(std::string& strOut) const;
    bool FindParameter(const char* pszParam, int64_t& nOffset, int64_t& nLength) const;
    bool GetParameter(const char* pszParam, std::string& strOut) const;

    // Where one field lies in a range: its name (empty without a colon), its value without leading blanks,
    // and the bytes through its final CR LF.
    struct Extent {
        std::string_view name;
        std::string_view value;
        int64_t nConsumed = 0;
    };
    // The extent of the field the range starts with; nConsumed is 0 when it has none.
    static Extent Measure(const char* pData, int64_t nLength);

    // Parses one field from the range; returns the bytes consumed through its final CR LF, 0 when none.
    int64_t Load(const char* pData, int64_t nLength);
    // Takes the field a Measure found.
    void Assign(const Extent& extent);
    int64_t GetLength() const;
    // Writes "name: value" CR LF; returns the bytes written, 0 when the name does not fit.
    int64_t Store(char* pOut, int64_t nCapacity) const;

private:
    void DecodePending() const
    {
        if (m_bPending)
            Decode();
    }
    void Decode() const;

    std::string m_strName;
    mutable std::string m_strValue;
    std::string m_strRawValue;
    mutable std::string m_strCharset;
    mutable bool m_bPending = false; // m_strRawValue holds a value not decoded yet
};
