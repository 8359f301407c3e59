#pragma once
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace jobs {

// Runs work over the items [0, total) on worker threads, a chunk of consecutive items per task, and hands
// the chunks' results back in item order. The first chunk holds one item, so its result comes back at once. Workers run at most a few chunks ahead of the one taken last,
// so the results waiting in memory stay bounded whatever the total. Each worker keeps a State of its own
// from chunk to chunk (buffers it reuses).
template <class Result, class State>
class OrderedChunks {
public:
    // work(first, end, state, result) fills result for the items [first, end); false stops every worker,
    // and the chunk with its results is the last one handed back.
    using Work = std::function<bool(int64_t first, int64_t end, State& state, Result& result)>;

    OrderedChunks(int64_t total, int64_t chunkSize, unsigned workers, Work work)
        : m_total(total), m_chunkSize(chunkSize), m_window(4 * workers), m_work(std::move(work)),
          m_chunks(m_window)
    {
        for (unsigned w = 0; w < workers; ++w)
            m_threads.emplace_back([this] { RunWorker(); });
    }

    ~OrderedChunks()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_changed.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    OrderedChunks(const OrderedChunks&) = delete;
    OrderedChunks& operator=(const OrderedChunks&) = delete;

    // Moves the next chunk's results into result and sets end to the item after the chunk; false when every
    // chunk has been taken, or after the chunk whose work returned false.
    bool Next(Result& result, int64_t& end)
    {
        std::unique_lock lock(m_mutex);
        if (m_endReached || ChunkBegin(m_taken) >= m_total)
            return false;
        Chunk& chunk = m_chunks[size_t(m_taken % int64_t(m_window))];
        m_changed.wait(lock, [&] { return chunk.done; });
        result = std::move(chunk.result);
        m_endReached = !chunk.ok;
        chunk = Chunk{};
        end = std::min(m_total, ChunkBegin(++m_taken));
        lock.unlock();
        m_changed.notify_all();
        return true;
    }

private:
    struct Chunk {
        Result result{};
        bool done = false;
        bool ok = true;
    };

    int64_t ChunkBegin(int64_t index) const { return index == 0 ? 0 : 1 + (index - 1) * m_chunkSize; }

    void RunWorker()
    {
        State state{};
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] { return m_stopped || m_next < m_taken + int64_t(m_window); });
            if (m_stopped || ChunkBegin(m_next) >= m_total)
                return;
            const int64_t index = m_next++;
            lock.unlock();
            Result result{};
            const bool ok = m_work(ChunkBegin(index), std::min(m_total, ChunkBegin(index + 1)), state, result);
            lock.lock();
            Chunk& chunk = m_chunks[size_t(index % int64_t(m_window))];
            chunk.result = std::move(result);
            chunk.ok = ok;
            chunk.done = true;
            if (!ok)
                m_stopped = true;
            m_changed.notify_all();
        }
    }

    const int64_t m_total;
    const int64_t m_chunkSize;
    const unsigned m_window;
    const Work m_work;
    std::vector<Chunk> m_chunks; // ring of the chunks between the one taken next and the window's end
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int64_t m_next = 0;  // the next chunk a worker starts
    int64_t m_taken = 0; // chunks handed back by Next
    bool m_stopped = false;
    bool m_endReached = false;
    std::vector<std::thread> m_threads; // last: the workers start once the members they use exist
};

} // namespace jobs
