#pragma once
#include "display/EmailRow.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace mailindex {

// Everything the index keeps of one email.
struct IndexedEmail {
    display::EmailRow row;                  // the list row, with the email's index as item data
    QString strCc;
    std::optional<qint64> date;    // the Date header's instant, when it parses
    QString strText;               // the text of its text parts, HTML reduced to text
    QStringList attachmentNames;
    QStringList attachmentTypes;   // media types without parameters, lower case
    QByteArray messageId;          // without the angle brackets
};

// Reads an email's raw bytes (as its mailbox slice holds them) into what the index keeps.
IndexedEmail ReadIndexedEmail(QByteArray bytes, int64_t index, bool bIsImm);

} // namespace mailindex
