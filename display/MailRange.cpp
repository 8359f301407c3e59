/*
 * Reads one email's bytes from a window [m_start, m_end) of an open file, or from a byte array
 * when m_file is null. Read is the only primitive; Slice, ForEachMatch and the template
 * ForEachChunk build on it, and Sub copies the range and narrows the window.
 */
#include "display/MailRange.h"

#include "platform/CFile.h"

#include <algorithm>
#include <cstring>

namespace display {

MailRange::MailRange(const CFile& file, uint64_t start, uint64_t end) : m_file(&file)
{
    const uint64_t length = file.GetLength();
    m_start = std::min(start, length);
    // The clamp keeps m_start <= m_end <= length, so Size never underflows.
    m_end = std::clamp(end, m_start, length);
}

MailRange::MailRange(QByteArray bytes) : m_bytes(std::move(bytes)), m_end(static_cast<uint64_t>(m_bytes.size())) {}

qsizetype MailRange::Read(uint64_t offset, char* out, qsizetype count) const
{
    if (offset >= Size() || count <= 0)
        return 0;
    // With Size 100, offset 90 and count 50, n is 10.
    const auto n = static_cast<qsizetype>(std::min<uint64_t>(static_cast<uint64_t>(count), Size() - offset));
    if (!m_file) {
        std::memcpy(out, m_bytes.constData() + m_start + offset, static_cast<size_t>(n));
        return n;
    }
    const int64_t got = m_file->ReadAt(m_start + offset, out, static_cast<uint64_t>(n));
    // A failed or empty file read counts as zero bytes.
    return got > 0 ? static_cast<qsizetype>(got) : 0;
}

QByteArray MailRange::Slice(uint64_t offset, qsizetype count) const
{
    // The buffer is sized to the bytes available, and a negative count gives 0; truncate then
    // drops any bytes the read did not fill.
    QByteArray out(static_cast<qsizetype>(std::min<uint64_t>(static_cast<uint64_t>(std::max<qsizetype>(count, 0)),
                       offset < Size() ? Size() - offset : 0)),
        Qt::Uninitialized);
    out.truncate(Read(offset, out.data(), out.size()));
    return out;
}

MailRange MailRange::Sub(uint64_t from, uint64_t to) const
{
    MailRange sub = *this;
    sub.m_start = m_start + std::min(from, Size());
    // Offsets are relative to this range: a from past Size gives an empty range at the end, and a
    // to before from gives an empty one.
    sub.m_end = m_start + std::clamp(to, std::min(from, Size()), Size());
    return sub;
}

int64_t MailRange::IndexOf(QByteArrayView needle, uint64_t from) const
{
    int64_t first = -1;
    // Returning false stops the walk at the first match.
    ForEachMatch(needle, from, [&first](uint64_t at) {
        first = static_cast<int64_t>(at);
        return false;
    });
    return first;
}

void MailRange::ForEachMatch(QByteArrayView needle, uint64_t from, const std::function<bool(uint64_t)>& found) const
{
    if (needle.isEmpty() || from >= Size())
        return;
    if (!m_file) {
        const QByteArrayView bytes = QByteArrayView(m_bytes).sliced(qsizetype(m_start), qsizetype(Size()));
        for (qsizetype at = bytes.indexOf(needle, qsizetype(from)); at >= 0; at = bytes.indexOf(needle, at + 1)) {
            if (!found(uint64_t(at)))
                return;
        }
        return;
    }
    // Each window overlaps the one before by the needle's length less one, so no match falls between two;
    // a match that starts in that overlap is reported by the next window.
    const auto overlap = static_cast<uint64_t>(needle.size() - 1);
    QByteArray window(kChunk + needle.size(), Qt::Uninitialized);
    for (uint64_t at = from; at + overlap < Size();) {
        const qsizetype got = Read(at, window.data(), window.size());
        // Too few bytes for a match, or a failed read, ends the search.
        if (got < needle.size())
            return;
        const bool last = at + uint64_t(got) >= Size();
        // With a 4-byte needle, got is kChunk + 4 and reported is kChunk + 1: every match in the
        // window starts at or before kChunk, and the next window starts right after.
        const qsizetype reported = last ? got : got - qsizetype(overlap);
        const QByteArrayView bytes(window.constData(), got);
        for (qsizetype hit = bytes.indexOf(needle); hit >= 0 && hit < reported; hit = bytes.indexOf(needle, hit + 1)) {
            if (!found(at + uint64_t(hit)))
                return;
        }
        if (last)
            return;
        at += uint64_t(reported);
    }
}

} // namespace display
