#pragma once
#include <string>
#include <string_view>

namespace mime {

// A parameter of a header field as the sender wrote it: the RFC 2231 forms (name*=, name*0=, name*0*=, ...)
// joined in order and percent-decoded, with the charset they name; else the plain value, unquoted, which
// may still hold encoded words.
struct MimeParameterValue {
    std::string strBytes;
    std::string strCharset; // named by an RFC 2231 form, language removed; empty for a plain value
    bool bExtended = false;
};

// Looks the parameter up (name case-insensitive) in a raw field value such as "type/sub; a=b; c*=...".
bool MimeFindParameter(std::string_view rawValue, std::string_view name, MimeParameterValue& value);

} // namespace mime
