#pragma once
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>


namespace cli {

// Appends the JSON string literal of text (quotes and escapes) to out, for lines whose keys are written in a
// fixed order.
inline void AppendJsonString(QByteArray& out, const QString& text)
{
    // Text without characters to escape or surrogates is its UTF-8 in quotes, written here in one pass;
    // building a document for it would cost more than the rest of a listed row.
    const qsizetype at = out.size();
    out.resize(at + 2 + 3 * text.size());
    char* p = out.data() + at;
    *p++ = '"';
    const char16_t* const units = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t u = units[k];
        if (u - 0x20u < 0x60u && u != u'"' && u != u'\\') { // printable ASCII, the common case
            *p++ = char(u);
        } else if (u < 0x20 || u == u'"' || u == u'\\' || QChar::isSurrogate(u)) {
            out.resize(at);
            const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
            out += QByteArrayView(array).sliced(1, array.size() - 2);
            return;
        } else if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        }
    }
    *p++ = '"';
    out.resize(p - out.constData());
}

inline QByteArray JsonString(const QString& text)
{
    QByteArray literal;
    AppendJsonString(literal, text);
    return literal;
}

} // namespace cli
