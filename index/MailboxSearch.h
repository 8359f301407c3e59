#pragma once
#include "display/EmailRow.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace mailindex {

struct SearchOutcome {
    // The list rows of the emails that matched, mailbox by mailbox in the order given, each in file order:
    // nMailbox is the mailbox's position in the searched list, item data the email's index, the name its
    // mailbox's file name.
    std::vector<display::EmailRow> hits;
    QString error;                 // not empty: the query does not parse
    qint64 nIndexed = 0;           // emails in the searched indexes
    QStringList notIndexed;        // searched mailboxes whose index is missing or not complete
};

// Searches the indexes of the mailboxes (absolute paths); mailbox: terms narrow the list by file name.
SearchOutcome SearchMailboxes(const QString& query, const QStringList& paths);

} // namespace mailindex
