/*
 * Brings the index of each scanned file up to date, one file after another. The update's progress
 * callbacks are turned into calls on the report for the current file, each result gives at most
 * one status line, and IndexFinished is sent once at the end, also after a stop.
 */
#include "index/IndexJob.h"

#include "index/IndexUpdate.h"
#include "scan/ScannedFiles.h"

#include <QElapsedTimer>

namespace mailindex {

namespace {

// Keeps the upper bound from ProgressRange and sends it with every position. m_name is a
// reference, so the object must not outlive the name it was given; here both live in the same loop
// pass.
class ReportProgress : public IProgressNotify {
public:
    ReportProgress(IIndexReport& report, const QString& name) : m_report(report), m_name(name) {}
    void ProgressRange(int64_t, int64_t upper) override { m_total = upper; }
    void ProgressPos(int64_t pos) override { m_report.IndexProgress(m_name, pos, m_total); }

private:
    IIndexReport& m_report;
    const QString& m_name;
    int64_t m_total = 0;
};

} // namespace

void IndexScannedFiles(const std::vector<const ScannedFileEntry*>& files, const std::atomic<int>& running,
    IIndexReport& report)
{
    for (const ScannedFileEntry* entry : files) {
        // Checked before each file; a stop during a file is handled by the update, which then
        // reports stopped.
        if (running.load(std::memory_order_relaxed) == kIndexStopped)
            break;
        // Files without an open scanner are skipped without a line.
        if (!entry->pScanner || !entry->pScanner->IsOpen())
            continue;
        const QString name = scan::FileNameFromPath(entry->strPath);
        ReportProgress progress(report, name);
        QElapsedTimer timer;
        timer.start();
        const IndexUpdate update = UpdateMailboxIndex(*entry, running, progress);
        // An error takes precedence over a stop; an update that added nothing, such as an index
        // already current, prints no line.
        if (!update.ok)
            report.IndexLine(QStringLiteral("Index of %1 cannot be written: %2").arg(name, update.error));
        else if (update.stopped)
            report.IndexLine(QStringLiteral("Indexing of %1 stopped: %2 e-mails indexed.").arg(name).arg(update.count));
        else if (update.added > 0)
            report.IndexLine(QStringLiteral("%1 indexed: %2 e-mails (%3 new) in %4 s.")
                                 .arg(name).arg(update.count).arg(update.added)
                                 .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1));
    }
    report.IndexFinished();
}

} // namespace mailindex
