#include "index/ParallelSearch.h"

#include "index/IndexLocation.h"
#include "index/RangeMatch.h"
#include "index/RowStream.h"
#include "jobs/OrderedChunks.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <xapian.h>

namespace mailindex {

namespace {

// Fewer documents than this are not worth a worker of their own.
constexpr int64_t kMinChunk = 4096;

// The rows of the documents first..last that match, in docid order; false when one has no row.
bool RowsOfRange(const Xapian::Database& db, const Xapian::Query& query, Xapian::docid first, Xapian::docid last,
    const QString& name, std::vector<display::EmailRow>& rows)
{
    const std::vector<Xapian::docid> matches = MatchRange(db, query, first, last);
    rows.resize(matches.size());
    RowStream stream(db, name);
    for (size_t k = 0; k < matches.size(); ++k) {
        if (!stream.Read(matches[k], rows[k]))
            return false;
    }
    return true;
}

// What a worker keeps from chunk to chunk: its own database and query (neither may be shared between threads).
struct Worker {
    std::unique_ptr<Xapian::Database> db;
    Xapian::Query query;
};

bool MatchChunk(Worker& worker, const IndexIdentity& index, const std::string& query, Xapian::docid first,
    Xapian::docid last, std::vector<display::EmailRow>& rows)
{
    const auto match = [&] {
        if (worker.db->get_uuid() != index.uuid)
            return false;
        if (RowsOfRange(*worker.db, worker.query, first, last, index.name, rows))
            return true;
        MarkIndexDamaged(index.folder);
        return false;
    };
    try {
        if (!worker.db) {
            worker.db = std::make_unique<Xapian::Database>(index.folder.toStdString());
            worker.query = Xapian::Query::unserialise(query);
        }
        try {
            return match();
        } catch (const Xapian::DatabaseModifiedError&) {
            // The index grew under the search (the window indexes while it searches): read it again once.
            rows.clear();
            worker.db->reopen();
            return match();
        }
    } catch (const Xapian::Error&) {
        return false;
    } catch (const std::exception&) {
        // a damaged index naming huge rows
        return false;
    }
}

// Moves the ranges' rows to the end of rows, making room once.
void AppendRanges(std::vector<std::vector<display::EmailRow>>& ranges, int mailbox,
    std::vector<display::EmailRow>& rows)
{
    size_t total = rows.size();
    for (const std::vector<display::EmailRow>& range : ranges)
        total += range.size();
    if (total > rows.capacity())
        rows.reserve(std::max(total, 2 * rows.capacity()));
    for (std::vector<display::EmailRow>& range : ranges) {
        for (display::EmailRow& row : range) {
            row.nMailbox = mailbox;
            rows.push_back(std::move(row));
        }
    }
}

} // namespace

bool SearchInParallel(const IndexIdentity& index, const Xapian::Query& query, int mailbox,
    std::vector<display::EmailRow>& rows)
{
    if (query.empty() || index.count <= 0)
        return true;
    const int64_t workers =
        std::clamp<int64_t>(index.count / kMinChunk, 1, std::max(1u, std::thread::hardware_concurrency()));
    const int64_t chunk = std::max<int64_t>(kMinChunk, index.count / (4 * workers));
    const std::string serialised = query.serialise();
    std::atomic<bool> ok{true};
    const auto work = [&](int64_t begin, int64_t end, Worker& worker, std::vector<display::EmailRow>& found) {
        const auto first = static_cast<Xapian::docid>(begin + 1);
        if (MatchChunk(worker, index, serialised, first, static_cast<Xapian::docid>(end), found))
            return true;
        ok = false;
        return false;
    };
    jobs::OrderedChunks<std::vector<display::EmailRow>, Worker> chunks(index.count, chunk,
        static_cast<unsigned>(workers), work);
    std::vector<std::vector<display::EmailRow>> ranges(1);
    for (int64_t end = 0; chunks.Next(ranges.back(), end);)
        ranges.emplace_back();
    if (ok)
        AppendRanges(ranges, mailbox, rows);
    return ok;
}

} // namespace mailindex
