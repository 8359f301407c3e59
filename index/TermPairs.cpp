#include "index/TermPairs.h"

#include "index/IndexTerms.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>
#include <xapian.h>

namespace mailindex {

namespace {

// Xapian refuses terms longer than this.
constexpr size_t kMaxTerm = 240;

// The phrase "a b c" as its pairs "a b" and "b c", and for three words or more the phrase itself kept as the
// final check; none when the phrase is not of plain adjacent words (ADJ/NEAR with a wider window, wildcards).
std::optional<Xapian::Query> PhraseByPairs(const Xapian::Query& phrase)
{
    const size_t n = phrase.get_num_subqueries();
    std::vector<Xapian::Query> words;
    std::vector<std::string> terms;
    for (size_t k = 0; k < n; ++k) {
        words.push_back(phrase.get_subquery(k));
        if (words.back().get_type() != Xapian::Query::LEAF_TERM)
            return std::nullopt;
        terms.push_back(*words.back().get_terms_begin());
    }
    // The same words as a phrase whose window is their count: only then are they adjacent.
    const auto window = static_cast<Xapian::termcount>(n);
    if (n < 2 || Xapian::Query(Xapian::Query::OP_PHRASE, words.begin(), words.end(), window).serialise() != phrase.serialise())
        return std::nullopt;
    std::vector<Xapian::Query> pairs;
    for (size_t k = 0; k + 1 < n; ++k) {
        const std::string pair = PairTerm(terms[k], terms[k + 1]);
        if (pair.empty())
            return std::nullopt;
        pairs.emplace_back(pair);
    }
    if (n == 2)
        return pairs.front();
    pairs.push_back(phrase);
    return Xapian::Query(Xapian::Query::OP_AND, pairs.begin(), pairs.end());
}

// Operators whose subqueries can be rebuilt from the list of them alone.
bool IsPlainCompound(Xapian::Query::op type)
{
    using Q = Xapian::Query;
    return type == Q::OP_AND || type == Q::OP_OR || type == Q::OP_AND_NOT || type == Q::OP_XOR
        || type == Q::OP_AND_MAYBE || type == Q::OP_FILTER || type == Q::OP_SYNONYM || type == Q::OP_MAX;
}

} // namespace

std::string PairTerm(const std::string& first, const std::string& second)
{
    std::string pair = IndexTerms::kPair + first + ' ' + second;
    return pair.size() <= kMaxTerm ? pair : std::string();
}

void AddTermPairs(Xapian::Document& document)
{
    std::vector<std::string> terms;
    std::vector<std::pair<Xapian::termpos, size_t>> words; // (position, term)
    for (auto term = document.termlist_begin(); term != document.termlist_end(); ++term) {
        if (term.positionlist_count() == 0)
            continue;
        terms.push_back(*term);
        for (auto pos = term.positionlist_begin(); pos != term.positionlist_end(); ++pos)
            words.emplace_back(*pos, terms.size() - 1);
    }
    std::sort(words.begin(), words.end());
    std::vector<std::pair<size_t, size_t>> pairs; // (first term, second term)
    size_t next = 0; // the first word at or after the position following word i
    for (size_t i = 0; i < words.size(); ++i) {
        while (next < words.size() && words[next].first <= words[i].first)
            ++next;
        for (size_t j = next; j < words.size() && words[j].first == words[i].first + 1; ++j)
            pairs.emplace_back(words[i].second, words[j].second);
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    for (const auto& [first, second] : pairs) {
        const std::string pair = PairTerm(terms[first], terms[second]);
        if (!pair.empty())
            document.add_boolean_term(pair);
    }
}

Xapian::Query WithTermPairs(const Xapian::Query& query)
{
    if (query.get_type() == Xapian::Query::OP_PHRASE)
        return PhraseByPairs(query).value_or(query);
    if (!IsPlainCompound(query.get_type()))
        return query;
    std::vector<Xapian::Query> subqueries;
    for (size_t k = 0; k < query.get_num_subqueries(); ++k)
        subqueries.push_back(WithTermPairs(query.get_subquery(k)));
    return Xapian::Query(query.get_type(), subqueries.begin(), subqueries.end());
}

} // namespace mailindex
