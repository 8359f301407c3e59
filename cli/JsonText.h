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
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == u'"' || u == u'\\' || c.isSurrogate()) {
            out.resize(at);
            const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
            out += QByteArrayView(array).sliced(1, array.size() - 2);
            return;
        }
        if (u < 0x80) {
            *p++ = char(u);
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
