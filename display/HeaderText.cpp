/*
 * Turns raw header field values and attachment names into QStrings. Values that are pure ASCII
 * with no "=?" go straight through Latin-1. Other values are split into runs by
 * MimeSplitEncodedWords. An encoded run is decoded with its own charset, falling back to a
 * UTF-8-or-ANSI guess. A raw run is tried as UTF-8, then as the part's declared Content-Type
 * charset, then guessed. HeaderFieldTexts looks up that declared charset once, on first need, and
 * keeps it.
 */
#include "display/HeaderText.h"

#include "mime/EncodedText.h"
#include "mime/MimeEnvironment.h"
#include "mime/MimeHeader.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace display {

namespace {

bool IsAscii(std::string_view bytes)
{
    // Eight bytes at a time: every header value of every listed email passes here.
    size_t k = 0;
    // The memcpy reads eight bytes without an aligned load; one set top bit in any byte fails the
    // mask. For example, UTF-8 "ü" is 0xC3 0xBC.
    for (; k + 8 <= bytes.size(); k += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + k, 8);
        if (word & 0x8080808080808080u)
            return false;
    }
    return std::all_of(bytes.begin() + k, bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

QByteArrayView View(std::string_view bytes) { return QByteArrayView(bytes.data(), qsizetype(bytes.size())); }

// Bytes written without an encoded word: UTF-8 when valid (RFC 6532), else the declared charset.
QString RawBytesToWide(std::string_view bytes, QByteArrayView rawCharset)
{
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    QString text;
    if (platform::CharsetToWide(View(bytes), "UTF-8", text) || (!rawCharset.isEmpty() && platform::CharsetToWide(View(bytes), rawCharset, text)))
        return text;
    return Utf8OrAnsiToWide(View(bytes));
}

} // namespace

QString Utf8OrAnsiToWide(QByteArrayView bytes)
{
    // Only the bytes before the first NUL are decoded, so "ab\0cd" becomes "ab".
    const qsizetype nul = bytes.indexOf('\0');
    const QByteArrayView text = nul < 0 ? bytes : bytes.first(nul);
    const QString utf8 = platform::Utf8ToWide(text.data(), text.size());
    // Only a valid multi-byte sequence makes the decoded text shorter than its bytes.
    if (utf8.size() < text.size())
        return utf8;
    // No multi-byte sequence shortened the text, so it is read as ANSI instead.
    return platform::AnsiToWide(text.data(), text.size());
}

QString CharsetOrGuessToWide(QByteArrayView bytes, QByteArrayView charset)
{
    QString text;
    if (platform::CharsetToWide(bytes, charset, text))
        return text;
    return Utf8OrAnsiToWide(bytes);
}

QString DecodeHeaderText(std::string_view raw, QByteArrayView rawCharset)
{
    // A CR in the value while g_bAutoFolding is set also sends it through the split rather than
    // the Latin-1 shortcut.
    if (IsAscii(raw) && raw.find("=?") == std::string_view::npos && !(g_bAutoFolding && raw.find('\r') != std::string_view::npos))
        return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
    QString text;
    text.reserve(qsizetype(raw.size())); // decoded text seldom has more units than the raw bytes
    for (const mime::MimeTextRun& run : mime::MimeSplitEncodedWords(raw)) {
        // A raw ASCII run needs no charset and is appended as Latin-1.
        if (run.strCharset.empty() && IsAscii(run.strBytes))
            text.append(QLatin1StringView(run.strBytes.data(), qsizetype(run.strBytes.size())));
        else
            text += run.strCharset.empty() ? RawBytesToWide(run.strBytes, rawCharset)
                                           : CharsetOrGuessToWide(View(run.strBytes), View(run.strCharset));
    }
    return text;
}

QByteArray DeclaredCharset(const CMimeHeader& header)
{
    mime::MimeParameterValue charset;
    // A missing parameter gives an empty array, which RawBytesToWide treats as no declared charset
    // and skips.
    if (!header.FindRawParameter("Content-Type", "charset", charset))
        return QByteArray();
    return QByteArray::fromStdString(charset.strBytes).trimmed();
}

QString HeaderFieldText(const CMimeHeader& header, const char* name, QByteArrayView rawCharset)
{
    const CMimeHeaderField* field = header.FindField(name);
    return field ? DecodeHeaderText(field->GetRawValueString(), rawCharset) : QString();
}

QString HeaderFieldTexts::Text(const char* name) const
{
    const CMimeHeaderField* field = m_header.FindField(name);
    if (!field)
        return QString();
    const std::string& raw = field->GetRawValueString();
    // The declared charset is fetched only for non-ASCII values, since ASCII needs none.
    return DecodeHeaderText(raw, IsAscii(raw) ? QByteArrayView() : QByteArrayView(Charset()));
}

const QByteArray& HeaderFieldTexts::Charset() const
{
    if (!m_charset)
        m_charset = DeclaredCharset(m_header);
    return *m_charset;
}

QString AttachmentNameOf(const CMimeHeader& part, QByteArrayView rawCharset)
{
    mime::MimeParameterValue name;
    if (!part.FindAttachmentName(name))
        return QString();
    // A plain parameter value may still hold encoded words, so it is decoded like a field value.
    if (!name.bExtended)
        return DecodeHeaderText(name.strBytes, rawCharset);
    // RFC 2231 without a charset is US-ASCII, which real mail stretches to UTF-8 and beyond.
    return name.strCharset.empty() ? RawBytesToWide(name.strBytes, rawCharset)
                                   : CharsetOrGuessToWide(View(name.strBytes), View(name.strCharset));
}

} // namespace display
