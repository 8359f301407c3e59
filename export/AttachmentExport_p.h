#pragma once
#include "export/ExportOptions.h"
#include "jobs/JobContext.h"

namespace exports {

// The "Save attachments" export: every attachment of the requested files, in one folder per mailbox file below
// the output folder, each folder with an "attachments.csv" (mailbox, e-mail index, date, from, subject, file
// name, size, SHA-256) of what it holds. Honours Stop between emails, reports at the end and clears the running
// flag. Returns the number of attachment files written.
int64_t SaveAttachmentsThread(jobs::JobContext& ctx, const ExportRequest& request);

} // namespace exports
