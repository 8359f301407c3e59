#include "display/HeaderBlocks_p.h"

#include "display/LineEnds.h"

#include <algorithm>
#include <cstring>

namespace display {

namespace {

// Appends bytes to an array through a pointer, growing it by doubling and keeping its capacity from
// call to call; Finish cuts it to what was written.
class ByteWriter {
public:
    explicit ByteWriter(QByteArray& out) : m_out(out) { m_out.resize(std::max<qsizetype>(m_out.capacity(), 4096)); }

    void Append(const char* bytes, qsizetype n)
    {
        if (n > m_out.size() - m_size)
            m_out.resize(std::max(2 * m_out.size(), m_size + n));
        std::memcpy(m_out.data() + m_size, bytes, size_t(n));
        m_size += n;
    }

    QByteArrayView Written() const { return QByteArrayView(m_out.constData(), m_size); }
    void Clear() { m_size = 0; }
    void Finish() { m_out.resize(m_size); }

private:
    QByteArray& m_out;
    qsizetype m_size = 0;
};

// A line of the email as the parser sees it after normalisation: [start, contentEnd) of the raw bytes,
// then its line end, which ends before next (next == contentEnd for a last line without one).
struct Line {
    qsizetype start;
    qsizetype contentEnd;
    qsizetype next;
};

// The lines of the normalised email, read from the raw bytes: a normalised CR LF is a raw CR LF when the
// email is parsed as it is, a raw LF when bare LFs get a CR, a raw CR when every CR gets an LF.
class NormalisedLines {
public:
    NormalisedLines(QByteArrayView raw, LineEndFix fix) : m_raw(raw.data()), m_size(raw.size()), m_fix(fix) {}

    qsizetype Size() const { return m_size; }

    Line At(qsizetype start) const
    {
        const qsizetype end = FindLineEnd(start);
        if (end < 0)
            return {start, m_size, m_size};
        return {start, end, end + (m_fix == LineEndFix::None ? 2 : 1)};
    }

    // Appends at most room bytes of the line's content, then its line end.
    void Append(const Line& line, ByteWriter& out, qsizetype room) const
    {
        out.Append(m_raw + line.start, std::min(line.contentEnd - line.start, room));
        if (line.next == line.contentEnd)
            return;
        if (m_fix == LineEndFix::CrBeforeBareLf && line.contentEnd > 0 && m_raw[line.contentEnd - 1] == '\r')
            out.Append("\n", 1);
        else
            out.Append("\r\n", 2);
    }

    // A folded line (starting with a space or tab) continues the field above it.
    bool Continues(const Line& line) const
    {
        return line.start < line.contentEnd && (m_raw[line.start] == ' ' || m_raw[line.start] == '\t');
    }

    // An empty normalised line starts with the CR of its line end.
    bool StartsWithCr(const Line& line) const
    {
        return line.start < line.contentEnd ? m_raw[line.start] == '\r' : line.next > line.contentEnd;
    }

    // The start of the first line at or after from (itself a line start) that begins with "--"; Size() if none.
    qsizetype NextDashLine(qsizetype from) const
    {
        for (qsizetype p = from; p + 1 < m_size; ++p) {
            const void* dash = memchr(m_raw + p, '-', size_t(m_size - 1 - p));
            if (!dash)
                break;
            p = static_cast<const char*>(dash) - m_raw;
            if (m_raw[p + 1] == '-' && IsLineStart(p))
                return p;
        }
        return m_size;
    }

private:
    qsizetype FindLineEnd(qsizetype from) const
    {
        const char mark = m_fix == LineEndFix::CrBeforeBareLf ? '\n' : '\r';
        for (qsizetype p = from; p < m_size; ++p) {
            const void* hit = memchr(m_raw + p, mark, size_t(m_size - p));
            if (!hit)
                return -1;
            p = static_cast<const char*>(hit) - m_raw;
            if (m_fix != LineEndFix::None)
                return p;
            if (p + 1 < m_size && m_raw[p + 1] == '\n')
                return p;
        }
        return -1;
    }

    bool IsLineStart(qsizetype p) const
    {
        switch (m_fix) {
        case LineEndFix::None:
            return p == 0 || (p >= 2 && m_raw[p - 2] == '\r' && m_raw[p - 1] == '\n');
        case LineEndFix::CrBeforeBareLf:
            return p == 0 || m_raw[p - 1] == '\n';
        case LineEndFix::LfAfterCr:
            return p == 0 || m_raw[p - 1] == '\r';
        }
        return false;
    }

    const char* m_raw;
    qsizetype m_size;
    LineEndFix m_fix;
};

} // namespace

void CopyHeaderBlocks(QByteArrayView raw, QByteArray& copy)
{
    ByteWriter out(copy);
    const NormalisedLines lines(raw, LineEndFixOf(raw));
    qsizetype p = 0;
    // The line break a slice begins with is skipped by the parse and does not end the header.
    if (lines.Size() > 0) {
        const Line first = lines.At(0);
        lines.Append(first, out, kHeaderFieldCopyLimit);
        if (out.Written() == "\r\n")
            p = first.next;
        else
            out.Clear();
    }
    bool keep = true;
    qsizetype fieldBytes = 0;
    while (p < lines.Size()) {
        if (!keep) {
            p = lines.NextDashLine(p);
            if (p >= lines.Size())
                break;
        }
        const Line line = lines.At(p);
        fieldBytes = lines.Continues(line) ? fieldBytes : 0;
        const qsizetype room = kHeaderFieldCopyLimit - fieldBytes;
        if (room > 0 || !lines.Continues(line))
            lines.Append(line, out, room);
        fieldBytes += std::min(line.contentEnd - line.start, room);
        keep = !lines.StartsWithCr(line);
        p = line.next;
    }
    out.Finish();
}

} // namespace display
