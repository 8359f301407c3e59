/*
 * Busy checks shared by the commands: a job counts as running while the busy flag is held or the
 * previous worker thread is still alive.
 */
#include "jobs/ProcessGuard.h"

namespace jobs {

bool IsJobRunning(const JobContext& ctx)
{
    return ctx.app.g_bProcessRunning.IsRunning() || ctx.frame.m_worker.IsAlive();
}

bool RefuseWhileRunning(JobContext& ctx)
{
    if (!IsJobRunning(ctx))
        return false;
    ctx.ui.MessageBox(BusyFlag::RefusalText());
    return true;
}

bool BeginJob(JobContext& ctx)
{
    // If another thread takes the flag between the check and TryAcquire, this gives false without
    // a message.
    return !RefuseWhileRunning(ctx) && ctx.app.g_bProcessRunning.TryAcquire();
}

} // namespace jobs
