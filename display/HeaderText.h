#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <string_view>

class CMimeHeader;

namespace display {


// Header bytes as the list and the preview pane show them: UTF-8 when the bytes (up to the first zero byte)
// hold at least one valid multi-byte sequence, else Windows-1252.
QString Utf8OrAnsiToWide(QByteArrayView bytes);

// Bytes in a charset a mail names; when the charset is unknown or the bytes are not valid in it, the rule
// above, so that nothing is lost.
QString CharsetOrGuessToWide(QByteArrayView bytes, QByteArrayView charset);

// Raw header text as a reader sees it: encoded words in the charset each names; bytes as written are UTF-8
// when valid, else in the charset the message declares for its body (rawCharset), else Windows-1252.
QString DecodeHeaderText(std::string_view raw, QByteArrayView rawCharset = {});

// The charset the top-level Content-Type names, which 8-bit header bytes are taken to be written in.
QByteArray DeclaredCharset(const CMimeHeader& header);

// The decoded text of the named field of a message or part; empty when it has none.
QString HeaderFieldText(const CMimeHeader& header, const char* name, QByteArrayView rawCharset = {});

// The decoded texts of one message's fields, as HeaderFieldText gives them. The declared charset is looked
// up once, when first needed: only raw bytes outside ASCII need it, and most headers have none.
class HeaderFieldTexts {
public:
    explicit HeaderFieldTexts(const CMimeHeader& header) : m_header(header) {}
    QString Text(const char* name) const;
    const QByteArray& Charset() const;

private:
    const CMimeHeader& m_header;
    mutable std::optional<QByteArray> m_charset;
};

// The name the sender gave a part (filename or name in plain, RFC 2231 or RFC 2047 form); empty when none.
QString AttachmentNameOf(const CMimeHeader& part, QByteArrayView rawCharset = {});

} // namespace display

// FileNameFromPath lives with the scanned-file helpers, which the scan job and the snapshot load share.
#include "scan/ScannedFiles.h"
