#include "scan/MappedReadGuard_p.h"

#include <csetjmp>
#include <csignal>
#include <mutex>

namespace scan {

namespace {

thread_local sigjmp_buf* t_recovery = nullptr;
struct sigaction g_previous {};

void OnBusError(int, siginfo_t*, void*)
{
    if (sigjmp_buf* recovery = t_recovery) {
        t_recovery = nullptr;
        siglongjmp(*recovery, 1);
    }
    // Not a guarded read: give the fault back to the previous disposition, which sees it when it repeats.
    sigaction(SIGBUS, &g_previous, nullptr);
}

// Puts the handler in place unless it is: a library that set its own since (a crash reporter) would
// otherwise take a guarded fault for a crash. Guarded runs are a block long, so the check is cheap.
void InstallHandler()
{
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    struct sigaction current {};
    if (sigaction(SIGBUS, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) != 0
        && current.sa_sigaction == OnBusError)
        return;
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &g_previous);
}

} // namespace

bool MappedReadGuard::RunCall(void (*call)(void*), void* code)
{
    InstallHandler();
    sigjmp_buf recovery;
    if (sigsetjmp(recovery, 1) != 0)
        return false;
    t_recovery = &recovery;
    call(code);
    t_recovery = nullptr;
    return true;
}

} // namespace scan
