#pragma once
#include <QString>

class CMimeBody;

namespace display {


// The decoded content of a text part as text, in the charset its Content-Type names; without a charset
// iconv knows: UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString PartText(const CMimeBody& part);

// The text a reader of the email sees: every text part that is not an attachment, HTML reduced to its
// text, joined by line breaks.
QString ReadableText(CMimeBody& message);

} // namespace display
