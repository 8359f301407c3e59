/*
 * Reads row values through one forward-only value stream, so Read calls must come in ascending
 * docid order.
 */
#include "index/RowStream.h"

#include "index/IndexTerms.h"
#include "index/RowValue.h"

namespace mailindex {

RowStream::RowStream(const Xapian::Database& db, const QString& name)
    : m_it(db.valuestream_begin(IndexTerms::kRowSlot)), m_end(db.valuestream_end(IndexTerms::kRowSlot)), m_name(name)
{
}

bool RowStream::Read(Xapian::docid id, display::EmailRow& row)
{
    if (m_it != m_end)
        m_it.skip_to(id);
    if (m_it == m_end || m_it.get_docid() != id || !ParseRowValue(*m_it, row))
        return false;
    row.strName = m_name;
    // Xapian docids start at 1, so document 1 becomes item 0.
    row.nItemData = static_cast<int64_t>(id) - 1;
    return true;
}

} // namespace mailindex
