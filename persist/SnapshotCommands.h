#pragma once
#include "jobs/JobContext.h"

namespace persist {

enum class SnapshotOutcome {
    NotRun,     // refused, nothing to save, or the chooser was cancelled
    Done,
    FileFailed, // the chosen snapshot could not be written or opened
    Damaged,    // the load stopped at a damaged record; the records before it were loaded
};

// Save Snapshot: writes every scanned file with its offset table to the file the user chooses.
SnapshotOutcome OnSaveSnapshot(jobs::JobContext& ctx);

// Load Snapshot: replaces the current scan by the one in the file the user chooses and rebuilds the tree.
SnapshotOutcome OnLoadSnapshot(jobs::JobContext& ctx);
// The same with the file already chosen (a snapshot named on the command line); "" loads nothing.
SnapshotOutcome LoadSnapshotFile(jobs::JobContext& ctx, const QString& path);

} // namespace persist
