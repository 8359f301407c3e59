#pragma once
#include "jobs/JobContext.h"

#include <QString>

namespace mailindex {

// UI-thread handler of a search: refuses (with the box) while a job runs; otherwise searches the indexes
// of every scanned file (or of the checked ones), fills the email list with the hits (each row's nMailbox
// is its file's entry) and says in the caption how many were found and, while indexing goes on, how much
// is indexed yet. False when refused or the query does not parse (the box says why).
bool OnSearchMailboxes(jobs::JobContext& ctx, const QString& query, bool checkedOnly);

// Makes the scanned file of a search hit the current one, so the preview reads its email from there.
void MakeResultMailboxCurrent(jobs::JobContext& ctx, int nMailbox);

} // namespace mailindex
