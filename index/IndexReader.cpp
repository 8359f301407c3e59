#include "index/IndexReader.h"

#include "index/IndexDocument.h"
#include "index/IndexLocation.h"
#include "index/IndexMetadata.h"
#include "index/IndexTerms.h"
#include "scan/ScannedFiles.h"

#include <QFileInfo>
#include <new>
#include <xapian.h>

namespace mailindex {

IndexReader::IndexReader() = default;
IndexReader::~IndexReader() = default;

bool IndexReader::Open(const QString& mailboxPath)
{
    m_db.reset();
    const QString folder = IndexFolderOf(mailboxPath);
    if (!QFileInfo(folder).isDir() || QFileInfo(folder).isSymLink())
        return false;
    try {
        auto db = std::make_unique<Xapian::Database>(folder.toStdString());
        const auto metadata = ReadIndexMetadata(*db, mailboxPath);
        if (!metadata)
            return false;
        const IndexMetadata stamp = MailboxStamp(mailboxPath);
        m_count = metadata->count;
        m_current = !metadata->digest.isEmpty() && metadata->size == stamp.size
            && metadata->mtimeMs == stamp.mtimeMs && metadata->bytes == stamp.size;
        m_name = scan::FileNameFromPath(QFileInfo(mailboxPath).absoluteFilePath());
        m_db = std::move(db);
        return true;
    } catch (const Xapian::Error&) {
        return false;
    }
}

namespace {

// The list rows of ascending docids, read from the stream of row values.
class RowStream {
public:
    RowStream(const Xapian::Database& db, const QString& name)
        : m_it(db.valuestream_begin(IndexTerms::kRowSlot)), m_end(db.valuestream_end(IndexTerms::kRowSlot)),
          m_name(name)
    {
    }

    // False when the document has no row of ours: the index is damaged.
    bool Read(Xapian::docid id, display::EmailRow& row)
    {
        if (m_it != m_end)
            m_it.skip_to(id);
        if (m_it == m_end || m_it.get_docid() != id || !ParseRowData(*m_it, row))
            return false;
        row.strName = m_name;
        row.nItemData = static_cast<int64_t>(id) - 1;
        return true;
    }

private:
    Xapian::ValueIterator m_it;
    const Xapian::ValueIterator m_end;
    const QString& m_name;
};

} // namespace

bool IndexReader::Rows(std::vector<display::EmailRow>& rows) const
{
    rows.clear();
    if (!m_db)
        return false;
    try {
        rows.resize(static_cast<size_t>(m_count));
        RowStream stream(*m_db, m_name);
        for (qint64 i = 0; i < m_count; ++i) {
            if (!stream.Read(static_cast<Xapian::docid>(i + 1), rows[static_cast<size_t>(i)])) {
                rows.clear();
                return false;
            }
        }
        return true;
    } catch (const Xapian::Error&) {
        rows.clear();
        return false;
    }
}

bool IndexReader::Search(const Xapian::Query& query, std::vector<display::EmailRow>& rows) const
{
    rows.clear();
    if (!m_db)
        return false;
    try {
        return Matches(query, rows);
    } catch (const Xapian::DatabaseModifiedError&) {
        // The index grew under the search (the window indexes while it searches): read it again once.
    } catch (const Xapian::Error&) {
        rows.clear();
        return false;
    }
    try {
        rows.clear();
        m_db->reopen();
        return Matches(query, rows);
    } catch (const Xapian::Error&) {
        rows.clear();
        return false;
    }
}

bool IndexReader::Matches(const Xapian::Query& query, std::vector<display::EmailRow>& rows) const
{
    Xapian::Enquire enquire(*m_db);
    enquire.set_query(query);
    enquire.set_weighting_scheme(Xapian::BoolWeight());
    enquire.set_docid_order(Xapian::Enquire::ASCENDING);
    const Xapian::MSet matches = enquire.get_mset(0, m_db->get_doccount());
    rows.reserve(matches.size());
    RowStream stream(*m_db, m_name);
    for (auto it = matches.begin(); it != matches.end(); ++it) {
        display::EmailRow row;
        if (!stream.Read(*it, row)) {
            rows.clear();
            return false;
        }
        rows.push_back(std::move(row));
    }
    return true;
}

bool ReadCurrentIndexRows(const QString& mailboxPath, int64_t emails, std::vector<display::EmailRow>& rows)
{
    try {
        IndexReader reader;
        return reader.Open(mailboxPath) && reader.IsCurrent() && reader.Count() == emails && reader.Rows(rows);
    } catch (const std::bad_alloc&) {
        // a damaged index naming huge rows: the mailbox is read instead
        rows.clear();
        return false;
    }
}

} // namespace mailindex
