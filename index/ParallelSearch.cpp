#include "index/ParallelSearch.h"

#include "index/RowStream.h"
#include "jobs/OrderedChunks.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <thread>
#include <xapian.h>

namespace mailindex {

namespace {

// Fewer documents than this are not worth a worker of their own.
constexpr int64_t kMinChunk = 4096;

// The documents first..last, as a posting list that skips straight to where it is asked.
class DocidRange : public Xapian::PostingSource {
public:
    DocidRange(Xapian::docid first, Xapian::docid last) : m_first(first), m_last(last) {}

    Xapian::doccount get_termfreq_min() const override { return m_last - m_first + 1; }
    Xapian::doccount get_termfreq_est() const override { return get_termfreq_min(); }
    Xapian::doccount get_termfreq_max() const override { return get_termfreq_min(); }
    void init(const Xapian::Database&) override { m_current = 0; }
    void next(double) override { m_current = m_current == 0 ? m_first : m_current + 1; }
    void skip_to(Xapian::docid id, double) override { m_current = std::max({m_current, m_first, id}); }
    bool at_end() const override { return m_current > m_last; }
    Xapian::docid get_docid() const override { return m_current; }

private:
    const Xapian::docid m_first;
    const Xapian::docid m_last;
    Xapian::docid m_current = 0; // 0: before the first
};

// The rows of the documents first..last that match, in docid order; false when one has no row.
bool MatchRange(const Xapian::Database& db, const Xapian::Query& query, Xapian::docid first, Xapian::docid last,
    const QString& name, std::vector<display::EmailRow>& rows)
{
    Xapian::Enquire enquire(db);
    const Xapian::Query range((new DocidRange(first, last))->release());
    enquire.set_query(Xapian::Query(Xapian::Query::OP_FILTER, query, range));
    enquire.set_weighting_scheme(Xapian::BoolWeight());
    enquire.set_docid_order(Xapian::Enquire::ASCENDING);
    const Xapian::MSet matches = enquire.get_mset(0, last - first + 1);
    rows.resize(matches.size());
    RowStream stream(db, name);
    auto row = rows.begin();
    for (auto it = matches.begin(); it != matches.end(); ++it) {
        if (!stream.Read(*it, *row++))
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
        return worker.db->get_uuid() == index.uuid
            && MatchRange(*worker.db, worker.query, first, last, index.name, rows);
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
