#pragma once
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include <algorithm>

// A JSON string literal (quotes and escapes) for lines whose keys are written in a fixed order.
inline QByteArray JsonString(const QString& text)
{
    // Text without characters to escape or surrogates is its UTF-8 in quotes; building a document for it
    // would cost more than the rest of a listed row.
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c != u'"' && c != u'\\' && !c.isSurrogate();
    });
    if (plain)
        return '"' + text.toUtf8() + '"';
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}
