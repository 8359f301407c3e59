#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>
#include <cstdint>
#include <functional>

class CFile;

namespace display {

// The bytes of one email, read in pieces so that a huge one never has to fit in memory: a range of an open
// file (which must outlive the range) or bytes already in memory.
class MailRange {
public:
    // Bytes read at once by those who walk a range.
    static constexpr qsizetype kChunk = qsizetype(1) << 20;

    MailRange() = default;
    // The range is clamped to the file's present length.
    MailRange(const CFile& file, uint64_t start, uint64_t end);
    explicit MailRange(QByteArray bytes);

    uint64_t Size() const { return m_end - m_start; }
    // Reads up to count bytes at offset (from the range's start); the number read, 0 past the end or on error.
    qsizetype Read(uint64_t offset, char* out, qsizetype count) const;
    // Up to count bytes at offset, as many as there are.
    QByteArray Slice(uint64_t offset, qsizetype count) const;
    // The bytes [from, to) of this range as a range of their own.
    MailRange Sub(uint64_t from, uint64_t to) const;
    // Hands every piece of [from, to), in order, to sink (a callable taking a QByteArrayView and returning
    // false to stop); false when sink stopped or the bytes could not be read.
    template <typename Sink> bool ForEachChunk(uint64_t from, uint64_t to, Sink&& sink) const;
    // The offset of the first needle at or after from, -1 when there is none.
    int64_t IndexOf(QByteArrayView needle, uint64_t from = 0) const;
    // Calls found(offset) for every needle at or after from, in order, in one pass over the bytes, until it
    // returns false.
    void ForEachMatch(QByteArrayView needle, uint64_t from, const std::function<bool(uint64_t)>& found) const;

private:
    const CFile* m_file = nullptr;
    QByteArray m_bytes;
    uint64_t m_start = 0;
    uint64_t m_end = 0;
};

template <typename Sink> bool MailRange::ForEachChunk(uint64_t from, uint64_t to, Sink&& sink) const
{
    to = std::min(to, Size());
    if (!m_file) {
        const auto size = static_cast<qsizetype>(to > from ? to - from : 0);
        return size == 0 || sink(QByteArrayView(m_bytes).sliced(static_cast<qsizetype>(m_start + from), size));
    }
    QByteArray buffer(static_cast<qsizetype>(std::min<uint64_t>(kChunk, to > from ? to - from : 0)), Qt::Uninitialized);
    for (uint64_t at = from; at < to;) {
        const qsizetype got = Read(at, buffer.data(), static_cast<qsizetype>(std::min<uint64_t>(kChunk, to - at)));
        if (got <= 0 || !sink(QByteArrayView(buffer.constData(), got)))
            return false;
        at += static_cast<uint64_t>(got);
    }
    return true;
}

} // namespace display
