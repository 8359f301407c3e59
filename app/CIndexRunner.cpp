/*
 * Drives the background index. The frame's poll calls Poll with the scanned files and the busy
 * state. Poll starts IndexScannedFiles on the worker once for each new set of scanners, and
 * switches a running index between paused and running through the shared m_running flag. The job
 * reports back through IIndexReport; those callbacks run on the worker and are queued to the UI
 * thread.
 */
#include "app/CIndexRunner.h"

#include <QLabel>

namespace {

// A file set is identified by its list of scanner pointers, in order.
std::vector<const MboxFileScanner*> ScannersOf(const std::vector<ScannedFileEntry>& files)
{
    std::vector<const MboxFileScanner*> scanners;
    for (const ScannedFileEntry& entry : files)
        scanners.push_back(entry.pScanner.get());
    return scanners;
}

} // namespace

CIndexRunner::CIndexRunner(QLabel* progress, QObject* parent) : QObject(parent), m_progress(progress) {}

CIndexRunner::~CIndexRunner()
{
    Stop(true);
}

void CIndexRunner::Poll(const std::vector<ScannedFileEntry>& files, bool busy)
{
    // On a machine of few cores the index would slow the job the user waits for: it waits for that job.
    if (IsRunning() && m_running != mailindex::kIndexStopped)
        m_running = busy ? mailindex::kIndexPaused : mailindex::kIndexRunning;
    // Comparing scanner lists keeps the same files from being indexed twice; Stop(false) clears
    // m_started so they are indexed again.
    if (busy || IsRunning() || files.empty() || ScannersOf(files) == m_started)
        return;
    m_started = ScannersOf(files);
    // The job keeps pointers into files, so the list must not change while it runs; OnOpen and
    // LoadSnapshot in the frame stop the runner first.
    std::vector<const ScannedFileEntry*> entries;
    for (const ScannedFileEntry& entry : files)
        entries.push_back(&entry);
    m_running = mailindex::kIndexRunning;
    m_worker.Start([this, entries] { mailindex::IndexScannedFiles(entries, m_running, *this); });
}

void CIndexRunner::Stop(bool byUser)
{
    // The flag is set before joining so the job sees it, rather than Join waiting on a paused or
    // running index.
    m_running = mailindex::kIndexStopped;
    m_worker.Join();
    if (!byUser)
        m_started.clear();
}

void CIndexRunner::IndexLine(const QString& line)
{
    // Queued so the signal is emitted on the runner's thread, not the worker's.
    QMetaObject::invokeMethod(this, [this, line] { emit outputLine(line); }, Qt::QueuedConnection);
}

void CIndexRunner::IndexProgress(const QString& name, qint64 done, qint64 total)
{
    const QString text = QStringLiteral("Indexing %1: %2 / %3").arg(name).arg(done).arg(total);
    QMetaObject::invokeMethod(m_progress, [label = m_progress, text] { label->setText(text); }, Qt::QueuedConnection);
}

void CIndexRunner::IndexFinished()
{
    QMetaObject::invokeMethod(m_progress, [label = m_progress] { label->clear(); }, Qt::QueuedConnection);
}
