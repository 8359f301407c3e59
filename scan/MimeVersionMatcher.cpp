/*
 * Scans each block for LF bytes and feeds every CR LF break, with the header names its next line
 * starts with, into the history. From the second "MIME-Version: 1.0" line on, it records a message
 * start either at the LF or at the header block the history finds above it.
 */
#include "scan/MimeVersionMatcher_p.h"

#include "scan/HeaderNames_p.h"

#include <cstring>

namespace scan {

namespace {
constexpr char kMimeVersion[] = "MIME-Version: 1.0";
// The length without the terminating NUL is 17 bytes, which the look-ahead after each block
// covers.
constexpr uint64_t kMimeVersionSize = sizeof(kMimeVersion) - 1;
} // namespace

MimeVersionMatcher::MimeVersionMatcher(MessageOffsetTable& offsets, uint64_t length, const QString& path)
    : m_offsets(offsets), m_length(length)
{
    m_reader.Open(path);
}

void MimeVersionMatcher::Match(const ByteSpan& span, uint64_t begin, uint64_t end)
{
    // A container that opens with the line belongs to its first message; not counting it would merge
    // the second message into the first.
    if (begin == 0 && m_length >= kMimeVersionSize && std::memcmp(span.Ptr(0), kMimeVersion, kMimeVersionSize) == 0)
        ++m_matches;
    for (uint64_t at = begin; at < end;) {
        const void* hit = std::memchr(span.Ptr(at), '\n', end - at);
        if (!hit)
            return;
        at = span.PosOf(hit);
        OnLineBreak(span, at);
        ++at;
    }
}

void MimeVersionMatcher::OnLineBreak(const ByteSpan& span, uint64_t lf)
{
    if (lf > 0 && span.At(lf - 1) == '\r')
        m_history.Push(lf - 1, HeaderNamesAt(span.Ptr(lf + 1), m_length - (lf + 1)));
    // The LF and the 17 bytes after it must lie inside the file, so m_length - lf must be at least
    // 18.
    const bool isMimeVersion = m_length - lf > kMimeVersionSize
        && std::memcmp(span.Ptr(lf + 1), kMimeVersion, kMimeVersionSize) == 0;
    // The count rises only on a match; the first match stops at 1 and returns, so only the second
    // and later matches are recorded.
    if (!isMimeVersion || ++m_matches < 2)
        return;
    if (MboxFileScanner::HasHeaderLinesAfter(m_reader, lf))
        m_offsets.push_back(lf);
    else
        m_offsets.push_back(m_reader.IsOpen() ? m_history.FindHeaderStartBefore(lf) : lf);
}

} // namespace scan
