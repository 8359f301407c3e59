#pragma once
#include "index/IndexJob.h"
#include "jobs/CWorkerThread.h"

#include <QObject>
#include <atomic>
#include <vector>

class QLabel;
class MboxFileScanner;

// Runs the index job on a worker of its own once a scan or snapshot load has ended, so listing, preview
// and search go on meanwhile. Its worker only posts to the window, never waits for it, so Stop may join it.
class CIndexRunner : public QObject, private IIndexReport {
    Q_OBJECT
public:
    CIndexRunner(QLabel* progress, QObject* parent);
    ~CIndexRunner() override;

    // Starts indexing files when they are not the ones last started for; busy: a job still owns them.
    // While a job runs (busy), an index already running waits for it.
    void Poll(const std::vector<ScannedFileEntry>& files, bool busy);
    // Stops and waits. byUser: the files are not indexed again by themselves (the next Open or load will).
    void Stop(bool byUser);
    bool IsRunning() const { return m_worker.IsAlive(); }

signals:
    void outputLine(const QString& line);

private:
    void IndexLine(const QString& line) override;
    void IndexProgress(const QString& name, qint64 done, qint64 total) override;
    void IndexFinished() override;

    QLabel* m_progress;
    std::atomic<int> m_running{0};
    std::vector<const MboxFileScanner*> m_started;
    CWorkerThread m_worker; // last: joined before the members its job uses go away
};
