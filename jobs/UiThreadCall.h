#pragma once
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <type_traits>
#include <utility>

namespace jobs {

// Runs call on the thread of context and waits for its result, so calls made from a worker happen on
// that thread in the worker's order; on that thread already, call runs at once.
template <typename F>
auto CallOnThreadOf(QObject* context, F&& call)
{
    using Result = std::invoke_result_t<F>;
    if (QThread::currentThread() == context->thread())
        return call();
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(context, std::forward<F>(call), Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        QMetaObject::invokeMethod(context, [&] { result = call(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

// Queues call to the thread of context without waiting; it is dropped if context goes away first.
template <typename F>
void PostToThreadOf(QObject* context, F&& call)
{
    QMetaObject::invokeMethod(context, std::forward<F>(call), Qt::QueuedConnection);
}

} // namespace jobs
