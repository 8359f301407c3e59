#pragma once
#include <vector>
#include <xapian.h>

namespace mailindex {

// The documents first..last that match the query, in docid order. An OR holding phrases is matched one part
// at a time, the cheap parts first, each only on the documents the parts before did not match: a phrase's
// positions are then read only where they can still change the answer.
std::vector<Xapian::docid> MatchRange(const Xapian::Database& db, const Xapian::Query& query, Xapian::docid first,
    Xapian::docid last);

} // namespace mailindex
