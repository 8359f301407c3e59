#include "index/IndexUpdate.h"

#include "display/EmailSlice.h"
#include "index/IndexDocument.h"
#include "index/IndexLocation.h"
#include "index/IndexMetadata.h"
#include "jobs/OrderedChunks.h"
#include "scan/ScannedFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <chrono>
#include <new>
#include <optional>
#include <mutex>
#include <thread>
#include <vector>

namespace mailindex {

namespace {

// Emails between commits: bounds the memory Xapian holds before it writes.
constexpr qint64 kCommitEvery = 2000;
constexpr qint64 kProgressEvery = 256;
// Emails a preparing step hands over at once.
constexpr int64_t kChunkEmails = 64;
constexpr qint64 kHashBlock = 1 << 20;

// Waits while the job is paused; false once it is stopped.
bool Running(const std::atomic<int>& running)
{
    while (running.load(std::memory_order_relaxed) == kIndexPaused)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return running.load(std::memory_order_relaxed) != kIndexStopped;
}

// Feeds bytes [from, end) of the file to hash; false when stopped (running, when given) or the file is
// shorter now.
bool HashRange(const CFile& file, qint64 from, qint64 end, QCryptographicHash& hash, const std::atomic<int>* running)
{
    QByteArray block(std::min(kHashBlock, std::max<qint64>(end - from, 0)), Qt::Uninitialized);
    for (qint64 done = from; done < end;) {
        if (running && !Running(*running))
            return false;
        const int64_t got = file.ReadAt(done, block.data(), std::min(kHashBlock, end - done));
        if (got <= 0)
            return false;
        hash.addData(QByteArrayView(block.constData(), got));
        done += got;
    }
    return true;
}

class IndexWriter {
public:
    IndexWriter(const ScannedFileEntry& entry, const std::atomic<int>& running, IProgressNotify& progress)
        : m_entry(entry), m_offsets(entry.pScanner->m_offsets), m_running(running), m_progress(progress),
          m_folder(IndexFolderOf(entry.strPath)), m_stamp(MailboxStamp(entry.strPath)),
          m_total(static_cast<qint64>(scan::MessageCount(m_offsets)))
    {
    }

    IndexUpdate Run()
    {
        m_progress.ProgressRange(0, m_total);
        if (!OpenForAppend() && !m_result.stopped)
            Create();
        if (m_db && !m_result.stopped)
            AddEmails();
        m_result.ok = m_result.error.isEmpty();
        return m_result;
    }

private:
    // An empty table (no emails) has no entries at all.
    qint64 Offset(qint64 i) const
    {
        return m_offsets.empty() ? 0 : static_cast<qint64>(m_offsets[static_cast<size_t>(i)]);
    }

    // Opens the existing index when its emails are still the file's first ones; false when it must be
    // built again (or the update was stopped while checking).
    bool OpenForAppend()
    {
        if (!QFileInfo(m_folder).isDir() || QFileInfo(m_folder).isSymLink() || IsIndexMarkedDamaged(m_folder))
            return false;
        try {
            auto db = std::make_unique<Xapian::WritableDatabase>(m_folder.toStdString(), Xapian::DB_OPEN);
            const std::optional<IndexMetadata> old = ReadIndexMetadata(*db, m_entry.strPath);
            if (!old || old->digest.isEmpty() || old->count > m_total || Offset(old->count) != old->bytes)
                return false;
            m_result.count = old->count;
            if (old->count == m_total && old->size == m_stamp.size && old->mtimeMs == m_stamp.mtimeMs) {
                m_db = std::move(db);
                m_current = true;
                return true;
            }
            if (!HashRange(*m_entry.pScanner, 0, old->bytes, m_hash, &m_running)) {
                m_result.stopped = !Running(m_running);
                return false;
            }
            if (m_hash.result().toHex() != old->digest)
                return false;
            m_hashedTo = old->bytes;
            m_db = std::move(db);
            return true;
        } catch (const Xapian::Error&) {
            return false;
        }
    }

    void Create()
    {
        m_db.reset();
        m_hash.reset();
        m_hashedTo = 0;
        m_current = false;
        m_result.count = 0;
        m_result.rebuilt = true;
        if (!RemoveIndexFolder(m_folder) || !QDir().mkpath(QFileInfo(m_folder).path())) {
            m_result.error = QStringLiteral("cannot replace the index folder ") + m_folder;
            return;
        }
        try {
            m_db = std::make_unique<Xapian::WritableDatabase>(m_folder.toStdString(), Xapian::DB_CREATE_OR_OVERWRITE);
        } catch (const Xapian::Error& error) {
            m_result.error = QString::fromStdString(error.get_description());
        }
    }

    // Worker threads read and parse the emails into their documents while this one hands the documents
    // before them, in file order, to Xapian.
    void AddEmails()
    {
        if (m_current)
            return;
        qint64 i = m_result.count;
        try {
            const qint64 first = i;
            jobs::OrderedChunks<std::vector<Xapian::Document>, Preparer> chunks(m_total - first, kChunkEmails,
                std::max(1u, std::thread::hardware_concurrency()),
                [this, first](int64_t begin, int64_t end, Preparer& preparer, std::vector<Xapian::Document>& documents) {
                    return PrepareEmails(first + begin, first + end, preparer, documents);
                });
            std::vector<Xapian::Document> documents;
            bool stopped = false;
            for (int64_t end = 0; !stopped && chunks.Next(documents, end);) {
                for (const Xapian::Document& document : documents) {
                    if ((stopped = !Running(m_running)))
                        break;
                    m_db->replace_document(static_cast<Xapian::docid>(++i), document);
                    ++m_result.added;
                    if (i % kCommitEvery == 0)
                        Commit(i, false);
                    if (i % kProgressEvery == 1)
                        m_progress.ProgressPos(i);
                }
            }
            if (const std::lock_guard lock(m_prepareMutex); !m_prepareError.isEmpty()) {
                m_result.error = m_prepareError;
                return;
            }
            m_result.stopped = i < m_total;
            Commit(i, true);
            m_progress.ProgressPos(m_total);
        } catch (const Xapian::Error& error) {
            m_result.error = QString::fromStdString(error.get_description());
        }
    }

    // What a worker keeps from email to email.
    struct Preparer {
        QByteArray bytes;
        Xapian::TermGenerator terms;
    };

    // On a worker thread: the documents of the emails [begin, end); false once the job is stopped or the
    // term generator failed (what was made until then is still written).
    bool PrepareEmails(qint64 begin, qint64 end, Preparer& preparer, std::vector<Xapian::Document>& documents)
    {
        preparer.terms.set_flags(Xapian::TermGenerator::FLAG_CJK_NGRAM);
        try {
            for (qint64 i = begin; i < end; ++i) {
                if (!Running(m_running))
                    return false;
                documents.push_back(PrepareEmail(i, preparer));
            }
            return true;
        } catch (const Xapian::Error& error) {
            const std::lock_guard lock(m_prepareMutex);
            m_prepareError = QString::fromStdString(error.get_description());
            return false;
        }
    }

    Xapian::Document PrepareEmail(qint64 i, Preparer& preparer)
    {
        QByteArray& bytes = preparer.bytes;
        IndexedEmail email;
        email.row.nItemData = i;
        try {
            if (display::ReadEmailSlice(*m_entry.pScanner, Offset(i), Offset(i + 1), bytes))
                email = ReadIndexedEmail(bytes, i, m_entry.bIsImm);
        } catch (const std::bad_alloc&) {
            // indexed without its texts; every email keeps its document
        }
        return MakeIndexDocument(email, preparer.terms);
    }

    // Writes what is indexed; only a final commit names the digest, so an index left by a crash is
    // built again rather than trusted.
    void Commit(qint64 count, bool final)
    {
        IndexMetadata metadata = m_stamp;
        metadata.count = count;
        metadata.bytes = Offset(count);
        // The digest covers the file's bytes of the emails written; a range that cannot be read leaves none,
        // so the index is built again next time.
        m_hashed = m_hashed && HashRange(*m_entry.pScanner, m_hashedTo, metadata.bytes, m_hash, nullptr);
        m_hashedTo = metadata.bytes;
        if (final && m_hashed)
            metadata.digest = m_hash.result().toHex();
        WriteIndexMetadata(*m_db, metadata);
        m_db->commit();
        m_result.count = count;
    }

    const ScannedFileEntry& m_entry;
    const MessageOffsetTable& m_offsets;
    const std::atomic<int>& m_running;
    IProgressNotify& m_progress;
    const QString m_folder;
    const IndexMetadata m_stamp;
    const qint64 m_total;
    std::unique_ptr<Xapian::WritableDatabase> m_db;
    QCryptographicHash m_hash{QCryptographicHash::Sha1};
    qint64 m_hashedTo = 0; // m_hash holds the file's bytes before this offset
    bool m_hashed = true;
    std::mutex m_prepareMutex;
    QString m_prepareError; // a worker's term generator failed
    bool m_current = false;
    IndexUpdate m_result;
};

} // namespace

IndexUpdate UpdateMailboxIndex(const ScannedFileEntry& entry, const std::atomic<int>& running,
    IProgressNotify& progress)
{
    if (!entry.pScanner)
        return IndexUpdate{.error = QStringLiteral("not scanned")};
    return IndexWriter(entry, running, progress).Run();
}

} // namespace mailindex
