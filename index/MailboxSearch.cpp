#include "index/MailboxSearch.h"

#include "index/IndexReader.h"
#include "index/MailQuery.h"
#include "scan/ScannedFiles.h"

namespace mailindex {

SearchOutcome SearchMailboxes(const QString& query, const QStringList& paths)
{
    SearchOutcome outcome;
    const MailQuery parsed = ParseMailQuery(query);
    if (!parsed.IsValid()) {
        outcome.error = parsed.error;
        return outcome;
    }
    for (qsizetype k = 0; k < paths.size(); ++k) {
        if (!parsed.WantsMailbox(scan::FileNameFromPath(paths[k])))
            continue;
        IndexReader index;
        std::vector<display::EmailRow> rows;
        if (!index.Open(paths[k]) || !index.Search(parsed.query, rows)) {
            outcome.notIndexed.append(paths[k]);
            continue;
        }
        if (!index.IsCurrent())
            outcome.notIndexed.append(paths[k]);
        outcome.nIndexed += index.Count();
        for (display::EmailRow& row : rows)
            outcome.hits.push_back(SearchHit{static_cast<int>(k), std::move(row)});
    }
    return outcome;
}

} // namespace mailindex
