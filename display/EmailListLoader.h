#pragma once
#include "display/EmailRow.h"
#include "jobs/JobContext.h"

#include <QString>
#include <functional>
#include <vector>

namespace display {

// UI-thread handler of a click on a tree item's label. Refuses (false, with the box) while a job runs;
// otherwise marks the job running, empties the temp folder, blanks the preview and returns true: the
// caller then runs ShowFolderMailsThread on a worker thread.
bool OnShowFolderMails(jobs::JobContext& ctx, jobs::HTreeItem item);

// Rows kept from an earlier reading of a mailbox (its index): fills rows with the rows of the mailbox at
// path, which has the given number of emails, and returns true only when they are those of the file as it
// is now; the texts may be longer than a row keeps, and the name and index need not be set.
using StoredRowsSource = std::function<bool(const QString& path, int64_t emails, std::vector<EmailRow>& rows)>;

// Lists the emails of the clicked folder item's mailbox file: from stored, when it has the rows, otherwise
// by reading the file. Returns 1 after a run, 0 when the item is not a folder item of a scanned file.
// Clears the running flag on every exit.
int ShowFolderMailsThread(jobs::JobContext& ctx, const StoredRowsSource& stored = {});

} // namespace display
