/*
 * Finds the documents in a docid range that match a query, in ascending docid order and without
 * weighting. Matches filters the query through a RangeExcept posting source, which yields
 * first..last less a sorted exclusion list. For an OR with phrase or NEAR parts, MatchRange runs
 * the parts one at a time, position-free parts first. It excludes what earlier parts found, so
 * positions are checked only on documents nothing has matched yet.
 */
#include "index/RangeMatch.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace mailindex {

namespace {

// The documents first..last but those excluded (ascending), as a posting list that skips straight to where
// it is asked.
class RangeExcept : public Xapian::PostingSource {
public:
    RangeExcept(Xapian::docid first, Xapian::docid last, std::vector<Xapian::docid> excluded)
        : m_first(first), m_last(last), m_excluded(std::move(excluded))
    {
    }

    Xapian::doccount get_termfreq_min() const override
    {
        // Exclusions come from matches over the same range, so they lie inside it and the count is
        // exact: 1..100 with 3 excluded gives 97.
        return static_cast<Xapian::doccount>(m_last - m_first + 1 - m_excluded.size());
    }
    Xapian::doccount get_termfreq_est() const override { return get_termfreq_min(); }
    Xapian::doccount get_termfreq_max() const override { return get_termfreq_min(); }
    void init(const Xapian::Database&) override
    {
        m_current = 0;
        m_skip = 0;
    }
    // m_current 0 means not started, since docids begin at 1; the first next lands on m_first.
    void next(double) override { MoveTo(m_current == 0 ? m_first : m_current + 1); }
    void skip_to(Xapian::docid id, double) override
    {
        // skip_to never moves backwards, and an id below m_first jumps to m_first.
        if (id > m_current)
            MoveTo(std::max(id, m_first));
    }
    bool at_end() const override { return m_current > m_last; }
    Xapian::docid get_docid() const override { return m_current; }

private:
    // Moves to the first document from id on that is not excluded.
    void MoveTo(Xapian::docid id)
    {
        m_current = id;
        // With excluded {5, 6, 9}, MoveTo(5) passes 5 and 6 and stops at 7, leaving m_skip at 9's
        // place.
        while (m_skip < m_excluded.size() && m_excluded[m_skip] < m_current)
            ++m_skip;
        for (; m_skip < m_excluded.size() && m_excluded[m_skip] == m_current; ++m_skip)
            ++m_current;
    }

    const Xapian::docid m_first;
    const Xapian::docid m_last;
    const std::vector<Xapian::docid> m_excluded;
    Xapian::docid m_current = 0; // 0: before the first
    size_t m_skip = 0;           // the first excluded document not before m_current
};

std::vector<Xapian::docid> Matches(const Xapian::Database& db, const Xapian::Query& query, Xapian::docid first,
    Xapian::docid last, std::vector<Xapian::docid> excluded)
{
    Xapian::Enquire enquire(db);
    const Xapian::Query documents((new RangeExcept(first, last, std::move(excluded)))->release());
    enquire.set_query(Xapian::Query(Xapian::Query::OP_FILTER, query, documents));
    enquire.set_weighting_scheme(Xapian::BoolWeight());
    enquire.set_docid_order(Xapian::Enquire::ASCENDING);
    // The limit is the size of the range, the most that can match, so no match is cut off.
    const Xapian::MSet matches = enquire.get_mset(0, last - first + 1);
    std::vector<Xapian::docid> ids;
    ids.reserve(matches.size());
    for (auto it = matches.begin(); it != matches.end(); ++it)
        ids.push_back(*it);
    return ids;
}

bool ReadsPositions(const Xapian::Query& query)
{
    if (query.get_type() == Xapian::Query::OP_PHRASE || query.get_type() == Xapian::Query::OP_NEAR)
        return true;
    for (size_t k = 0; k < query.get_num_subqueries(); ++k) {
        if (ReadsPositions(query.get_subquery(k)))
            return true;
    }
    return false;
}

} // namespace

std::vector<Xapian::docid> MatchRange(const Xapian::Database& db, const Xapian::Query& query, Xapian::docid first,
    Xapian::docid last)
{
    // Other queries, including an AND that holds a phrase, run in one pass.
    if (query.get_type() != Xapian::Query::OP_OR || !ReadsPositions(query))
        return Matches(db, query, first, last, {});
    std::vector<Xapian::Query> parts;
    for (size_t k = 0; k < query.get_num_subqueries(); ++k)
        parts.push_back(query.get_subquery(k));
    // stable_partition keeps the order within the position-free parts and within the positional
    // ones.
    std::stable_partition(parts.begin(), parts.end(), [](const Xapian::Query& part) { return !ReadsPositions(part); });
    std::vector<Xapian::docid> found;
    for (const Xapian::Query& part : parts) {
        const std::vector<Xapian::docid> more = Matches(db, part, first, last, found);
        std::vector<Xapian::docid> both;
        both.reserve(found.size() + more.size());
        // Found documents are excluded from the next part, so the two ascending lists share no
        // docid and the merge stays ascending without duplicates.
        std::merge(found.begin(), found.end(), more.begin(), more.end(), std::back_inserter(both));
        found = std::move(both);
    }
    return found;
}

} // namespace mailindex
