#pragma once
#include "jobs/MainFrameInterface.h"
#include "scan/ScannedFileEntry.h"

#include <QString>
#include <atomic>

namespace mailindex {

// What one update of a mailbox index did.
struct IndexUpdate {
    bool ok = false;       // false: the index could not be written (error says why)
    qint64 count = 0;      // emails in the index now
    qint64 added = 0;      // emails this update indexed
    bool rebuilt = false;  // the index was started from nothing (new, changed, damaged or foreign)
    bool stopped = false;  // running went to 0 before the end; what was indexed is kept
    QString error;
};

// The values of an index update's running flag: at kIndexStopped it stops, keeping what was indexed; while
// it is kIndexPaused it waits (a job of the window has the processor).
inline constexpr int kIndexStopped = 0;
inline constexpr int kIndexRunning = 1;
inline constexpr int kIndexPaused = 2;

// Brings the index of a scanned mailbox up to date: nothing when it matches the file, only the new
// emails when the file only grew (the indexed bytes unchanged), else everything again. Progress goes
// to progress as emails done of the file's email count; running is polled as said above.
IndexUpdate UpdateMailboxIndex(const ScannedFileEntry& entry, const std::atomic<int>& running,
    IProgressNotify& progress);

} // namespace mailindex
