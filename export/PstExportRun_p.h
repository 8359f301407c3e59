#pragma once
#include "export/ExportOptions.h"
#include "jobs/JobContext.h"

namespace exports {

// Writes the e-mails of the requested files into personal folders files: one per mailbox file, or one for
// all with a folder per mailbox. A Stop closes the file with the e-mails written so far; a file that
// fails is removed. Returns the number of e-mails written.
int64_t SavePstOutput(jobs::JobContext& ctx, const ExportRequest& request);

} // namespace exports
