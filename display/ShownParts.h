#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <vector>

class CMimeBody;

namespace display {


// The media type of a part without parameters, lower case; a part without Content-Type is plain text.
QByteArray ContentType(const CMimeBody& part);

// The decoded content of a part.
QByteArray ContentBytes(const CMimeBody& part);

// The text leaves a reader sees as the body of a parsed email, in order: every text part that is not an
// attachment (or is explicitly inline); of a multipart/alternative only the richest alternative (the
// last, as RFC 2046 orders them) that has more than white space.
std::vector<const CMimeBody*> ShownTextParts(const CMimeBody& message);

// The charset an HTML page declares for itself (<meta charset> or http-equiv Content-Type) near its start;
// empty when it declares none.
QByteArray HtmlMetaCharset(QByteArrayView html);

// Bytes in the named charset as UTF-8; without a charset iconv knows, UTF-8 when they are valid UTF-8,
// else Windows-1252.
QByteArray TextToUtf8(const QByteArray& bytes, const QByteArray& charset);

// The decoded content of a text part as UTF-8, in the charset the part names, else (for HTML) the one the
// page declares, else as TextToUtf8 detects it.
QByteArray PartTextUtf8(const CMimeBody& part);

} // namespace display
