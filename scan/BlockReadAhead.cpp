/*
 * A reader thread fills two slots in turn, block k into slot k % 2, and Next hands them out in the
 * same order. Both sides share one mutex and condition variable. Each Next call frees the slot it
 * handed out before, so the reader never runs more than two blocks ahead.
 */
#include "scan/BlockReadAhead_p.h"

#include <algorithm>

namespace scan {

BlockReadAhead::BlockReadAhead(const CFile& file, uint64_t length, uint64_t blockSize, uint64_t lookAhead)
    : m_file(file), m_length(length), m_blockSize(blockSize), m_lookAhead(lookAhead), m_reader([this] { ReadAll(); })
{
}

// Setting m_stop under the lock wakes a reader waiting for a free slot, so join can return.
BlockReadAhead::~BlockReadAhead()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_reader.join();
}

std::optional<ByteSpan> BlockReadAhead::Next()
{
    std::unique_lock lock(m_mutex);
    if (m_taken > 0) {
        m_slots[(m_taken - 1) % 2].filled = false; // the block handed out before is searched: refill its slot
        m_changed.notify_all();
    }
    Slot& slot = m_slots[m_taken % 2];
    m_changed.wait(lock, [&] { return slot.filled; });
    ++m_taken;
    if (slot.failed)
        return std::nullopt;
    return ByteSpan{slot.bytes.data(), slot.from, slot.to};
}

void BlockReadAhead::ReadAll()
{
    // With length 10 and blockSize 4, this reads blocks 0, 1 and 2.
    for (uint64_t block = 0; block * m_blockSize < m_length; ++block) {
        Slot& slot = m_slots[block % 2];
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stop || !slot.filled; });
            if (m_stop)
                return;
        }
        // Fill runs unlocked, so the consumer's searching overlaps the read.
        const bool ok = Fill(slot, block * m_blockSize);
        {
            const std::lock_guard lock(m_mutex);
            slot.filled = true;
            slot.failed = !ok;
        }
        m_changed.notify_all();
        if (!ok)
            return;
    }
}

// Runs without the lock: the consumer does not touch a slot until it is marked filled.
bool BlockReadAhead::Fill(Slot& slot, uint64_t begin)
{
    slot.from = begin > 0 ? begin - 1 : 0;
    // With blockSize 4, lookAhead 2, length 10 and begin 4, from is 3 and to is 10.
    slot.to = std::min(m_length, begin + m_blockSize + m_lookAhead);
    // The buffer only grows, so the last, shorter block reuses the memory.
    slot.bytes.resize(std::max<size_t>(slot.bytes.size(), size_t(slot.to - slot.from)));
    return m_file.ReadAt(slot.from, slot.bytes.data(), slot.to - slot.from) == int64_t(slot.to - slot.from);
}

} // namespace scan
