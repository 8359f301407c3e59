#pragma once
#include <QByteArray>

class CMimeBody;

// How the preview reads one part of an email; the Outlook export reads parts the same way.

// The trimmed raw value of a header field of the part; "" when it has none.
QByteArray PartFieldBytes(const CMimeBody& part, const char* name);
// The media type without parameters, lower case; a part without Content-Type is plain text.
QByteArray PartContentType(const CMimeBody& part);
// True when the part's Content-Disposition is "attachment".
bool IsAttachmentDisposition(const CMimeBody& part);
// True when the preview shows the leaf as text of the email (a text type not marked as an attachment).
bool IsShownTextPart(const CMimeBody& part);
// The decoded content bytes of the part.
QByteArray PartContentBytes(const CMimeBody& part);
// Bytes in the named charset as UTF-8; without a charset iconv knows, UTF-8 when they are valid UTF-8,
// else Windows-1252.
QByteArray TextToUtf8(const QByteArray& bytes, const QByteArray& charset);
// The part's decoded content as UTF-8 text, read in its Content-Type charset.
QByteArray PartTextUtf8(const CMimeBody& part);
