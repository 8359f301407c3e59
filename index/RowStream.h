#pragma once
#include "display/EmailRow.h"

#include <QString>
#include <xapian.h>

namespace mailindex {

// The list rows of documents in ascending docid order, read from the stream of row values.
class RowStream {
public:
    // name: the mailbox's file name each row carries.
    RowStream(const Xapian::Database& db, const QString& name);

    // The row of document id (after those read before); false when the document has no row of ours, so the
    // index is damaged.
    bool Read(Xapian::docid id, display::EmailRow& row);

private:
    Xapian::ValueIterator m_it;
    const Xapian::ValueIterator m_end;
    const QString m_name;
};

} // namespace mailindex
