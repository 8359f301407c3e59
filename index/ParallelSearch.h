#pragma once
#include "display/EmailRow.h"

#include <QString>
#include <string>
#include <vector>

namespace Xapian {
class Query;
} // namespace Xapian

namespace mailindex {

// An opened index as a search on other threads needs it: each opens the folder again and checks it is the
// same database (an index is only ever appended to under one uuid; built again, it gets a new one).
struct IndexIdentity {
    QString folder;
    std::string uuid;
    qint64 count = 0;   // the documents searched: 1..count
    QString name;       // the mailbox's file name, for the rows
};

// Appends the rows of the documents that match, in docid order and with nMailbox set to mailbox, matched
// and read in docid ranges on worker threads that each open the index; false when the index turns out
// damaged or replaced (and then appends none).
bool SearchInParallel(const IndexIdentity& index, const Xapian::Query& query, int mailbox,
    std::vector<display::EmailRow>& rows);

} // namespace mailindex
