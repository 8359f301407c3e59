#pragma once
#include <string>

namespace Xapian {
class Document;
class Query;
} // namespace Xapian

namespace mailindex {

// Two terms at adjacent positions are also indexed as one term of their own (without positions), so that a
// two-word phrase is a single term lookup and a longer one checks positions only in the emails that hold all
// of its pairs. Empty when the pair would be too long a term (it is then neither indexed nor asked for).
std::string PairTerm(const std::string& first, const std::string& second);

// Adds the pair term of every two terms at adjacent positions of the document.
void AddTermPairs(Xapian::Document& document);

// The query with each phrase of adjacent words answered through its pair terms; matches exactly the same
// documents.
Xapian::Query WithTermPairs(const Xapian::Query& query);

} // namespace mailindex
