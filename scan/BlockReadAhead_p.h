#pragma once
#include "platform/CFile.h"
#include "scan/ByteSpan_p.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace scan {

// Reads a file's blocks in order on a thread of its own, so that the next block is read while this one is
// searched. Block k holds the bytes [k * blockSize, (k + 1) * blockSize) of the first length bytes, with
// the byte before and up to lookAhead bytes after.
class BlockReadAhead {
public:
    BlockReadAhead(const CFile& file, uint64_t length, uint64_t blockSize, uint64_t lookAhead);
    ~BlockReadAhead();
    BlockReadAhead(const BlockReadAhead&) = delete;
    BlockReadAhead& operator=(const BlockReadAhead&) = delete;

    // The next block; none after a read error. Its bytes stay valid until the next call.
    std::optional<ByteSpan> Next();

private:
    struct Slot {
        std::vector<unsigned char> bytes;
        uint64_t from = 0;
        uint64_t to = 0;
        bool filled = false;
        bool failed = false;
    };

    void ReadAll();
    bool Fill(Slot& slot, uint64_t begin);

    const CFile& m_file;
    const uint64_t m_length;
    const uint64_t m_blockSize;
    const uint64_t m_lookAhead;
    std::array<Slot, 2> m_slots;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stop = false;
    uint64_t m_taken = 0; // blocks handed out by Next
    std::thread m_reader; // last: it starts once the members it uses exist
};

} // namespace scan
