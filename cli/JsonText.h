#pragma once
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include <algorithm>

namespace cli {

// Appends the JSON string literal of text (quotes and escapes) to out, for lines whose keys are written in a
// fixed order.
inline void AppendJsonString(QByteArray& out, const QString& text)
{
    // Text without characters to escape or surrogates is its UTF-8 in quotes; building a document for it
    // would cost more than the rest of a listed row.
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c != u'"' && c != u'\\' && !c.isSurrogate();
    });
    if (plain) {
        out += '"';
        out += text.toUtf8();
        out += '"';
        return;
    }
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    out += QByteArrayView(array).sliced(1, array.size() - 2);
}

inline QByteArray JsonString(const QString& text)
{
    QByteArray literal;
    AppendJsonString(literal, text);
    return literal;
}

} // namespace cli
