#pragma once
#include "ui/dialogs/CPathBatcher.h"

#include <QObject>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

// Runs a worker that finds paths on a thread of its own and hands its batches to the thread of this object
// by a queued signal, the last one marked. At most a few batches are on their way at once: the worker then
// waits until the receiver has taken one, so a walk faster than the list cannot flood the dialog.
class CPathFeed : public QObject {
    Q_OBJECT
public:
    using Work = std::function<void(CPathBatcher&)>;

    // running is the flag the worker checks; clearing it ends the work early.
    explicit CPathFeed(const std::atomic<int>& running, QObject* parent = nullptr);
    ~CPathFeed() override;

    void Start(Work work);
    // The receiver took a batch: room for the next one.
    void Taken();
    // From Start until Join: the worker's last batch may still be on its way.
    bool IsAlive() const { return m_thread != nullptr; }
    // Waits for the worker, which must have been told to stop; batches it still sends are not waited for.
    void Join();

signals:
    void batchReady(ui::FoundBatch batch);

private:
    const std::atomic<int>& m_running;
    std::unique_ptr<QSemaphore> m_room;
    std::unique_ptr<QThread> m_thread;
};
