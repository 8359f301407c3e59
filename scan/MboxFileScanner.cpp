#include "scan/MboxFileScanner.h"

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

namespace {

constexpr uint64_t kBlockSize = 1u << 20;
constexpr uint64_t kLookAhead = 17; // the longest window is 18 bytes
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
    scan::FromLineMatcher matcher(m_offsets, GetLength(), m_vectorPath);
    return Scan(matcher);
}

int MboxFileScanner::ScanMimeVersion(const QString& path)
{
    scan::MimeVersionMatcher matcher(m_offsets, GetLength(), path);
    return Scan(matcher);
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

// The length is read once; both paths scan exactly that many bytes even if the file changes meanwhile.
int MboxFileScanner::Scan(scan::BlockMatcher& matcher)
{
    const uint64_t length = GetLength();
    scan::ScanProgress progress(m_hWndNotify, length);
    progress.Start();
    CFileMapping mapping;
    ScanEnd completed;
    if (m_bAllowMapping && mapping.Map(*this) && mapping.Size() >= length) {
        const scan::ByteSpan whole{mapping.Data(), 0, length};
        completed = ScanBlocks(length, matcher, progress, [&](uint64_t begin, uint64_t end) {
            // The blocks before this one are let go of, so the process holds about a block of the file.
            if (begin >= 2 * kBlockSize)
                mapping.Release(begin - 2 * kBlockSize, begin - kBlockSize);
            mapping.Populate(begin, std::min(length, end + kLookAhead));
            return std::optional(whole);
        });
    } else {
        scan::BlockReadAhead blocks(*this, length, kBlockSize, kLookAhead);
        completed = ScanBlocks(length, matcher, progress, [&](uint64_t, uint64_t) { return blocks.Next(); });
    }
    if (completed == ScanEnd::Done)
        m_offsets.push_back(length);
    m_bCutShort = completed == ScanEnd::CutShort || (completed == ScanEnd::Done && GetLength() < length);
    progress.Finish();
    return 1;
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
