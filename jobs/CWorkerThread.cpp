#include "jobs/CWorkerThread.h"

#include "jobs/JobsLog_p.h"

// Runs each job on one thread, refusing a new start while the previous job still runs.
bool CWorkerThread::Start(std::function<void()> work)
{
    if (IsAlive()) {
        qCWarning(jobs::lcJobs) << "job not started: the previous worker is still running";
        return false;
    }
    // Assigning a new thread over a joinable one would terminate the program, so the finished one
    // is joined first.
    Join();
    m_alive.store(true, std::memory_order_release);
    m_thread = std::thread([this, work = std::move(work)] {
        work();
        m_alive.store(false, std::memory_order_release);
    });
    return true;
}

void CWorkerThread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}
