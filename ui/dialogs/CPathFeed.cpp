#include "ui/dialogs/CPathFeed.h"

namespace {
constexpr int kMaxQueuedBatches = 2; // batches on their way to the receiver before the worker waits
} // namespace

CPathFeed::CPathFeed(const std::atomic<int>& running, QObject* parent) : QObject(parent), m_running(running) {}

CPathFeed::~CPathFeed()
{
    Join();
}

void CPathFeed::Start(Work work)
{
    Join();
    m_room = std::make_unique<QSemaphore>(kMaxQueuedBatches);
    m_thread.reset(QThread::create([this, work = std::move(work)] {
        CPathBatcher out([this](ui::FoundBatch batch) {
            m_room->acquire();
            emit batchReady(std::move(batch));
        });
        work(out);
        out.Finish();
    }));
    m_thread->start();
}

void CPathFeed::Taken()
{
    if (m_room)
        m_room->release();
}

void CPathFeed::Join()
{
    if (!m_thread)
        return;
    // A worker waiting for room would wait for ever once the receiver has stopped taking batches.
    m_room->release(kMaxQueuedBatches);
    m_thread->wait();
    m_thread.reset();
}
