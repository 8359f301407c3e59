/*
 * Opens a mailbox's index for reading and checks its metadata. Open records the folder, database
 * UUID, email count and file name that Rows and Search both use, and whether the index matches the
 * file as it is now. Rows reads every list row in docid order; Search hands the query to
 * SearchInParallel. Xapian errors turn into a false result, and a row that cannot be read marks
 * the index damaged, so the next update builds it again.
 */
#include "index/IndexReader.h"

#include "index/IndexLocation.h"
#include "index/IndexMetadata.h"
#include "index/ParallelSearch.h"
#include "index/RowStream.h"
#include "scan/ScannedFiles.h"

#include <QFileInfo>
#include <exception>
#include <new>
#include <xapian.h>

namespace mailindex {

IndexReader::IndexReader() = default;
IndexReader::~IndexReader() = default;

bool IndexReader::Open(const QString& mailboxPath)
{
    // Released first, so a failed Open leaves no database from an earlier call.
    m_db.reset();
    const QString folder = IndexFolderOf(mailboxPath);
    // A link in the folder's place is refused rather than followed.
    if (!QFileInfo(folder).isDir() || QFileInfo(folder).isSymLink())
        return false;
    try {
        auto db = std::make_unique<Xapian::Database>(folder.toStdString());
        const auto metadata = ReadIndexMetadata(*db, mailboxPath);
        if (!metadata)
            return false;
        const IndexMetadata stamp = MailboxStamp(mailboxPath);
        m_identity = IndexIdentity{folder, db->get_uuid(), metadata->count,
            scan::FileNameFromPath(QFileInfo(mailboxPath).absoluteFilePath())};
        // Current needs a finished index (digest present), the same size and modification time,
        // and indexed bytes reaching the end of the file; e.g. 3 emails ending at byte 900 in a
        // file of 1200 bytes are not current.
        m_current = !metadata->digest.isEmpty() && metadata->size == stamp.size
            && metadata->mtimeMs == stamp.mtimeMs && metadata->bytes == stamp.size;
        m_db = std::move(db);
        return true;
    } catch (const Xapian::Error&) {
        return false;
    }
}

bool IndexReader::Rows(std::vector<display::EmailRow>& rows) const
{
    rows.clear();
    if (!m_db)
        return false;
    try {
        // Docid i+1 holds email i; the count was checked against the number of documents when the
        // index was opened.
        rows.resize(static_cast<size_t>(m_identity.count));
        RowStream stream(*m_db, m_identity.name);
        for (qint64 i = 0; i < m_identity.count; ++i) {
            // One unreadable row discards all rows and sets the damage mark.
            if (!stream.Read(static_cast<Xapian::docid>(i + 1), rows[static_cast<size_t>(i)])) {
                rows.clear();
                MarkIndexDamaged(m_identity.folder);
                return false;
            }
        }
        return true;
    } catch (const Xapian::Error&) {
        rows.clear();
        return false;
    }
}

bool IndexReader::Search(const Xapian::Query& query, int mailbox, std::vector<display::EmailRow>& rows) const
{
    try {
        // The database check sits inside the try, so a closed reader simply returns false.
        return m_db && SearchInParallel(m_identity, query, mailbox, rows);
    } catch (const Xapian::Error&) {
        // a query that cannot be handed to the workers
        return false;
    } catch (const std::exception&) {
        // no thread or no memory for the rows
        return false;
    }
}

bool ReadCurrentIndexRows(const QString& mailboxPath, int64_t emails, std::vector<display::EmailRow>& rows)
{
    try {
        IndexReader reader;
        // The conditions are checked in order, and rows are read only when the index opens, is
        // current and holds exactly the caller's number of emails.
        return reader.Open(mailboxPath) && reader.IsCurrent() && reader.Count() == emails && reader.Rows(rows);
    } catch (const std::bad_alloc&) {
        // a damaged index naming huge rows: the mailbox is read instead
        rows.clear();
        return false;
    }
}

} // namespace mailindex
