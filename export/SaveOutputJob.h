#pragma once
#include "export/ExportOptions.h"
#include "jobs/JobContext.h"

#include <functional>
#include <optional>

class IPdfPrinter;

namespace exports {


// Asks the person for the export's options (the "Save output" dialog); nullopt when cancelled.
using AskExportOptions = std::function<std::optional<ExportOptions>()>;

// UI-thread handler of the Save command. Refuses with a box while a job runs, or when no scanned file is
// checked in the tree; otherwise asks for the options and, unless cancelled, marks the job running and
// returns the request: the caller then runs SaveOutputThread with it on a worker thread.
std::optional<ExportRequest> OnSaveOutput(jobs::JobContext& ctx, const AskExportOptions& ask);

// Writes every email of the requested files, one file each, with an "index.csv" per output folder (for the
// Attachments format, their attachments: SaveAttachmentsThread).
// Honours Stop between emails, reports per file and at the end, and clears the running flag. Returns the
// number of emails written. pdf is needed for the PDF format only.
int64_t SaveOutputThread(jobs::JobContext& ctx, const ExportRequest& request, IPdfPrinter* pdf);

// The closing status lines and box of an export run, and the running flag cleared.
void ReportExportEnd(jobs::JobContext& ctx, int64_t written, const QString& folder);

} // namespace exports
