/*
 * Parses the query once, then searches the index of each mailbox allowed by the mailbox: names,
 * tagging its hits with the mailbox's position k in paths. An index that fails to open or search
 * is listed as not indexed and skipped. One that is not current is still searched and counted, but
 * listed too.
 */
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
        if (!index.Open(paths[k]) || !index.Search(parsed.query, static_cast<int>(k), outcome.hits)) {
            outcome.notIndexed.append(paths[k]);
            continue;
        }
        if (!index.IsCurrent())
            outcome.notIndexed.append(paths[k]);
        outcome.nIndexed += index.Count();
    }
    return outcome;
}

} // namespace mailindex
