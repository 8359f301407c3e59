#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// The process-wide "ANSI" code page is Windows-1252. Its five undefined bytes (0x81 0x8D 0x8F 0x90 0x9D)
// become the C1 controls of the same value, so that no byte is lost and WideToAnsi gives it back.
QString AnsiToWide(const char* data, qsizetype size);
// Characters without a Windows-1252 byte become "?".
QByteArray WideToAnsi(const QString& text);

// Each invalid sequence (the longest prefix of a well-formed sequence, or one byte) becomes one U+FFFD.
QString Utf8ToWide(const char* data, qsizetype size);

// Converts bytes in charset (any name iconv knows) to UTF-8; every invalid input byte becomes U+FFFD and the
// conversion goes on. False, with out empty, for a charset that iconv does not know.
bool ConvertToUtf8(const QByteArray& bytes, const QByteArray& charset, QByteArray& out);

// Bytes in the named charset as text, strictly: false when iconv knows no such charset (mail's own names such
// as "ks_c_5601-1987" or "x-sjis" are mapped to iconv's) or when any byte is not valid in it.
bool CharsetToWide(QByteArrayView bytes, QByteArrayView charset, QString& text);

} // namespace platform
