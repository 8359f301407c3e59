#pragma once
#include "index/IndexUpdate.h"
#include "scan/ScannedFileEntry.h"

#include <QString>
#include <atomic>
#include <vector>

// Receives an index job's progress on its worker thread.
class IIndexReport {
public:
    virtual ~IIndexReport() = default;
    virtual void IndexLine(const QString& line) = 0;                                  // a status line
    virtual void IndexProgress(const QString& name, qint64 done, qint64 total) = 0;   // emails of one file
    virtual void IndexFinished() = 0;
};

namespace mailindex {

// Brings the index of each scanned file up to date in turn, beside whatever job the window runs (it only
// reads the files); running is the flag UpdateMailboxIndex polls.
void IndexScannedFiles(const std::vector<const ScannedFileEntry*>& files, const std::atomic<int>& running,
    IIndexReport& report);

} // namespace mailindex
