#include "scan/MboxFileScanner.h"

#include "jobs/OrderedChunks.h"
#include "scan/BlockReadAhead_p.h"
#include "scan/FromLineMatcher_p.h"
#include "scan/HeaderNames_p.h"
#include "scan/MappedReadGuard_p.h"
#include "scan/MimeVersionMatcher_p.h"
#include "scan/ScanProgress_p.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <thread>

namespace {

constexpr uint64_t kBlockSize = 1u << 20;
constexpr uint64_t kLookAhead = 17; // the longest window is 18 bytes
constexpr int64_t kBlocksPerRun = 4;  // a worker's task in a scan of a mapping
constexpr int kLinesAfter = 10;

// Offset just past the next LF at or after from; none at the end of the file or on a read error.
std::optional<uint64_t> NextLineStart(const CFile& file, uint64_t from)
{
    std::array<char, 4096> chunk;
    for (;;) {
        const int64_t got = file.ReadAt(from, chunk.data(), chunk.size());
        if (got <= 0)
            return std::nullopt;
        if (const void* lf = std::memchr(chunk.data(), '\n', size_t(got)))
            return from + uint64_t(static_cast<const char*>(lf) - chunk.data()) + 1;
        from += uint64_t(got);
    }
}

} // namespace

int MboxFileScanner::ScanFromLines()
{
    const uint64_t length = GetLength();
    return Scan([this, length](MessageOffsetTable& offsets) {
        return std::make_unique<scan::FromLineMatcher>(offsets, length, m_vectorPath);
    }, true);
}

int MboxFileScanner::ScanMimeVersion(const QString& path)
{
    const uint64_t length = GetLength();
    return Scan([length, &path](MessageOffsetTable& offsets) {
        return std::make_unique<scan::MimeVersionMatcher>(offsets, length, path);
    }, false);
}

bool MboxFileScanner::HasHeaderLinesAfter(const CFile& file, uint64_t offset)
{
    std::optional<uint64_t> lineStart = offset;
    for (int line = 0; line < kLinesAfter && lineStart; ++line) {
        std::array<unsigned char, 8> head;
        const int64_t got = file.ReadAt(*lineStart, head.data(), head.size());
        if (got <= 0)
            return false;
        if (scan::HeaderNamesAt(head.data(), uint64_t(got)) != 0)
            return true;
        lineStart = NextLineStart(file, *lineStart);
    }
    return false;
}

// The length is read once; every path scans exactly that many bytes even if the file changes meanwhile.
int MboxFileScanner::Scan(const MatcherMaker& make, bool bApart)
{
    const uint64_t length = GetLength();
    scan::ScanProgress progress(m_hWndNotify, length);
    progress.Start();
    CFileMapping mapping;
    ScanEnd completed;
    if (m_bAllowMapping && mapping.Map(*this) && mapping.Size() >= length) {
        if (bApart) {
            completed = ScanMappedApart(mapping, length, make, progress);
        } else {
            const std::unique_ptr<scan::BlockMatcher> matcher = make(m_offsets);
            const scan::ByteSpan whole{mapping.Data(), 0, length};
            completed = ScanBlocks(length, *matcher, progress, [&](uint64_t begin, uint64_t end) {
                // The blocks before this one are let go of, so the process holds about a block of the file.
                if (begin >= 2 * kBlockSize)
                    mapping.Release(begin - 2 * kBlockSize, begin - kBlockSize);
                mapping.Populate(begin, std::min(length, end + kLookAhead));
                return std::optional(whole);
            });
        }
    } else {
        const std::unique_ptr<scan::BlockMatcher> matcher = make(m_offsets);
        scan::BlockReadAhead blocks(*this, length, kBlockSize, kLookAhead);
        completed = ScanBlocks(length, *matcher, progress, [&](uint64_t, uint64_t) { return blocks.Next(); });
    }
    if (completed == ScanEnd::Done)
        m_offsets.push_back(length);
    m_bCutShort = completed == ScanEnd::CutShort || (completed == ScanEnd::Done && GetLength() < length);
    progress.Finish();
    return 1;
}

// Runs of blocks are matched on one worker per core, each run into a table of its own, and the tables are
// joined in file order. Each worker maps a run's pages before and lets go of them after.
MboxFileScanner::ScanEnd MboxFileScanner::ScanMappedApart(const CFileMapping& mapping, uint64_t length,
                                                          const MatcherMaker& make, scan::ScanProgress& progress)
{
    struct Found {
        MessageOffsetTable offsets;
        bool bCut = false;
    };
    struct Worker {};
    const scan::ByteSpan whole{mapping.Data(), 0, length};
    const auto blocks = int64_t((length + kBlockSize - 1) / kBlockSize);
    jobs::OrderedChunks<Found, Worker> runs(blocks, kBlocksPerRun, std::max(1u, std::thread::hardware_concurrency()),
        [&](int64_t first, int64_t end, Worker&, Found& found) {
            const uint64_t begin = uint64_t(first) * kBlockSize;
            const uint64_t stop = std::min(length, uint64_t(end) * kBlockSize);
            mapping.Populate(begin, std::min(length, stop + kLookAhead));
            const std::unique_ptr<scan::BlockMatcher> matcher = make(found.offsets);
            found.bCut = !scan::MappedReadGuard::Run([&] { matcher->Match(whole, begin, stop); });
            mapping.Release(begin, stop);
            return !found.bCut;
        });
    Found found;
    for (int64_t end = 0; runs.Next(found, end);) {
        if (!m_bContinue.exchange(true, std::memory_order_relaxed))
            return ScanEnd::Stopped;
        progress.Advance(std::min(length, uint64_t(end) * kBlockSize));
        if (end == 1)
            m_offsets.push_back(0);
        if (found.bCut)
            return ScanEnd::CutShort;
        m_offsets.insert(m_offsets.end(), found.offsets.begin(), found.offsets.end());
    }
    return ScanEnd::Done;
}

// A stop, a read error or a file that shrank under its mapping ends the scan without the length entry.
template <class Fetch>
MboxFileScanner::ScanEnd MboxFileScanner::ScanBlocks(uint64_t length, scan::BlockMatcher& matcher, scan::ScanProgress& progress,
                                                     Fetch&& fetch)
{
    for (uint64_t begin = 0; begin < length; begin += kBlockSize) {
        if (!m_bContinue.exchange(true, std::memory_order_relaxed))
            return ScanEnd::Stopped;
        const uint64_t end = std::min(length, begin + kBlockSize);
        progress.Advance(end);
        if (begin == 0)
            m_offsets.push_back(0);
        const std::optional<scan::ByteSpan> span = fetch(begin, end);
        if (!span || !scan::MappedReadGuard::Run([&] { matcher.Match(*span, begin, end); }))
            return ScanEnd::CutShort;
    }
    return ScanEnd::Done;
}
