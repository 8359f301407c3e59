#pragma once
#include "display/EmailRow.h"
#include "index/ParallelSearch.h"

#include <QString>
#include <memory>
#include <vector>

namespace Xapian {
class Database;
class Query;
} // namespace Xapian

namespace mailindex {

// The index of one mailbox, opened for reading. An index that is missing, damaged, foreign or built
// for another mailbox does not open.
class IndexReader {
public:
    IndexReader();
    ~IndexReader();
    bool Open(const QString& mailboxPath);

    qint64 Count() const { return m_identity.count; }
    // True when the index holds every email of the mailbox as it is now on disk.
    bool IsCurrent() const { return m_current; }

    // The list rows of the indexed emails in file order; false when the index turns out damaged.
    bool Rows(std::vector<display::EmailRow>& rows) const;
    // Appends the rows of the emails that match, in file order and with nMailbox set to mailbox; false
    // when the index turns out damaged (and then appends none).
    bool Search(const Xapian::Query& query, int mailbox, std::vector<display::EmailRow>& rows) const;

private:
    std::unique_ptr<Xapian::Database> m_db;
    IndexIdentity m_identity;
    bool m_current = false;
};

// The list rows of the mailbox at path from its index, when the index holds exactly its emails as the file
// is now on disk (emails of them); false otherwise, and then the mailbox must be read.
bool ReadCurrentIndexRows(const QString& mailboxPath, int64_t emails, std::vector<display::EmailRow>& rows);

} // namespace mailindex
