#pragma once
#include <QString>
#include <atomic>

namespace jobs {

// "A job runs": at most one job at a time. A command takes the flag before its job starts; the job
// gives it back when it ends, and Stop gives it back to end a running job early.
class BusyFlag {
public:
    // The one refusal shown when a command is asked for while a job runs.
    static QString RefusalText() { return QStringLiteral("Please stop the running process to continue the process."); }

    [[nodiscard]] bool TryAcquire()
    {
        int idle = 0;
        return g_bProcessRunning.compare_exchange_strong(idle, 1, std::memory_order_acq_rel);
    }
    void Release() { g_bProcessRunning.store(0, std::memory_order_release); }
    bool IsRunning() const { return g_bProcessRunning.load(std::memory_order_acquire) != 0; }

private:
    std::atomic<int> g_bProcessRunning{0};
};

} // namespace jobs
