#pragma once
#include "display/EmailRow.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace mailindex {

// One email that matched: its mailbox's position in the searched list and its list row (item data is
// the email's index, the name its mailbox's file name).
struct SearchHit {
    int nMailbox = 0;
    display::EmailRow row;
};

struct SearchOutcome {
    std::vector<SearchHit> hits;   // mailbox by mailbox in the order given, each in file order
    QString error;                 // not empty: the query does not parse
    qint64 nIndexed = 0;           // emails in the searched indexes
    QStringList notIndexed;        // searched mailboxes whose index is missing or not complete
};

// Searches the indexes of the mailboxes (absolute paths); mailbox: terms narrow the list by file name.
SearchOutcome SearchMailboxes(const QString& query, const QStringList& paths);

} // namespace mailindex
