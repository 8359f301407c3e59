#include "display/EmailOutline.h"

#include "display/HeaderBlocks_p.h"
#include "display/ShownParts.h"
#include "display/StreamedLineEnds_p.h"
#include "mime/MimeStreamDecoder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <list>
#include <string>

namespace display {

namespace {

// Stands in the header blocks for left-out content lines, so that the parse sees a line where they were.
constexpr char kHoleMark = '~';

// The lines of an email read through a window that moves forward; bytes before the window are read again.
class LineCursor {
public:
    struct Line {
        uint64_t start;
        uint64_t contentEnd;
        uint64_t next; // == contentEnd for a last line without a line end
    };

    LineCursor(const MailRange& range, LineEndFix fix)
        : m_range(range), m_fix(fix),
          m_buffer(qsizetype(std::min<uint64_t>(MailRange::kChunk, range.Size())), Qt::Uninitialized)
    {
    }

    // The byte at pos, -1 past the end.
    int At(uint64_t pos)
    {
        if (pos >= m_range.Size())
            return -1;
        if (pos < m_bufferStart || pos >= m_bufferStart + uint64_t(m_filled))
            Load(pos);
        if (pos >= m_bufferStart + uint64_t(m_filled))
            return -1;
        return static_cast<unsigned char>(m_buffer[qsizetype(pos - m_bufferStart)]);
    }

    // The line that starts at start, ended as the line-end fix ends it.
    Line LineAt(uint64_t start)
    {
        const char mark = m_fix == LineEndFix::CrBeforeBareLf ? '\n' : '\r';
        for (uint64_t p = start; At(p) >= 0;) {
            const char* base = m_buffer.constData() + (p - m_bufferStart);
            const auto available = static_cast<size_t>(m_bufferStart + uint64_t(m_filled) - p);
            const auto* hit = static_cast<const char*>(std::memchr(base, mark, available));
            if (!hit) {
                p += available;
                continue;
            }
            const uint64_t at = p + uint64_t(hit - base);
            if (m_fix != LineEndFix::None)
                return {start, at, at + 1};
            if (At(at + 1) == '\n')
                return {start, at, at + 2};
            p = at + 1;
        }
        const uint64_t size = m_range.Size();
        return {start, size, size};
    }

    // Appends the bytes [from, to) to out, from the window when it holds them.
    void AppendTo(uint64_t from, uint64_t to, QByteArray& out)
    {
        if (from >= m_bufferStart && to <= m_bufferStart + uint64_t(m_filled)) {
            out.append(m_buffer.constData() + (from - m_bufferStart), qsizetype(to - from));
            return;
        }
        const qsizetype old = out.size();
        out.resize(old + qsizetype(to - from));
        out.truncate(old + m_range.Read(from, out.data() + old, qsizetype(to - from)));
    }

private:
    void Load(uint64_t pos)
    {
        // A little before pos stays in the window: the byte before a line end is looked at again.
        m_bufferStart = pos > 16 ? pos - 16 : 0;
        m_filled = m_range.Read(m_bufferStart, m_buffer.data(), m_buffer.size());
    }

    const MailRange& m_range;
    LineEndFix m_fix;
    QByteArray m_buffer;
    uint64_t m_bufferStart = 0;
    qsizetype m_filled = 0;
};

} // namespace

EmailOutline::EmailOutline(MailRange range) : m_range(std::move(range))
{
    Build();
    m_skipped = m_blocks.startsWith("\r\n") ? 2 : 0;
    m_bParsed = m_message->LoadHeadersOnly(m_blocks.constData() + m_skipped, m_blocks.size() - m_skipped) > 0;
}

void EmailOutline::Build()
{
    LineEndFixScanner scanner;
    const uint64_t size = m_range.Size();
    m_range.ForEachChunk(0, size, [&](QByteArrayView piece) {
        scanner.Feed(piece);
        return true;
    });
    m_fix = scanner.Result();
    LineCursor lines(m_range, m_fix);
    using Line = LineCursor::Line;

    // Where a line's text ends: with every fix a line end becomes CR LF, so a CR before a raw LF is its own.
    const auto textEnd = [&](const Line& line) {
        const bool ownCr = m_fix == LineEndFix::CrBeforeBareLf && line.next > line.contentEnd
            && line.contentEnd > line.start && lines.At(line.contentEnd - 1) == '\r';
        return line.contentEnd - (ownCr ? 1 : 0);
    };
    const auto keepLineEnd = [&](const Line& line) {
        if (line.next > line.contentEnd)
            m_blocks.append("\r\n", 2);
    };
    const auto leaveOut = [&](uint64_t from, uint64_t to, bool marked) {
        if (from >= to && !marked)
            return;
        m_holes.push_back({m_blocks.size(), from, to, marked});
        if (marked)
            m_blocks.append(kHoleMark);
    };
    const auto startsWithCr = [&](const Line& line) {
        return line.start < line.contentEnd ? lines.At(line.start) == '\r' : line.next > line.contentEnd;
    };

    uint64_t p = 0;
    if (size > 0) {
        // The line break a slice begins with is skipped by the parse and does not end the header.
        const Line first = lines.LineAt(0);
        if (first.next > first.contentEnd && textEnd(first) == 0) {
            m_blocks = "\r\n";
            p = first.next;
        }
    }
    bool keep = true;
    bool topHeader = true; // shown whole in the preview, so its fields are kept whole
    qsizetype fieldBytes = 0;
    while (p < size) {
        if (!keep) {
            // Contents are left out up to the next line that may be a boundary; one marked line stands for them.
            Line last{p, p, p};
            for (uint64_t at = p; at < size && !(lines.At(at) == '-' && lines.At(at + 1) == '-'); at = last.next)
                last = lines.LineAt(at);
            if (last.next > p) {
                leaveOut(p, textEnd(last), true);
                keepLineEnd(last);
            }
            p = last.next;
            if (p >= size)
                break;
        }
        const Line line = lines.LineAt(p);
        const int first = line.start < line.contentEnd ? lines.At(line.start) : -1;
        const bool continues = first == ' ' || first == '\t';
        fieldBytes = continues ? fieldBytes : 0;
        const qsizetype limit = topHeader ? std::numeric_limits<qsizetype>::max() / 2 : kHeaderFieldCopyLimit;
        const qsizetype room = limit - fieldBytes;
        const uint64_t text = textEnd(line);
        const auto length = static_cast<qsizetype>(std::min<uint64_t>(text - line.start, uint64_t(limit) + 1));
        if (room > 0 || !continues) {
            // Of a hostile field in a part only the first megabyte is parsed; the rest is still content where
            // it is one.
            const qsizetype kept = std::min(length, room);
            lines.AppendTo(line.start, line.start + uint64_t(kept), m_blocks);
            leaveOut(line.start + uint64_t(kept), text, false);
            keepLineEnd(line);
        } else {
            leaveOut(line.start, line.next, false);
        }
        fieldBytes += std::min(length, room);
        keep = !startsWithCr(line);
        topHeader = topHeader && keep;
        p = line.next;
    }
}

bool EmailOutline::HoleBytes(const Hole& hole, const std::function<bool(QByteArrayView)>& sink) const
{
    char before = 0;
    const bool hasBefore = hole.from > 0 && m_range.Read(hole.from - 1, &before, 1) == 1;
    LineEndNormaliser normaliser(m_fix, hasBefore ? static_cast<unsigned char>(before) : -1);
    QByteArray out;
    return m_range.ForEachChunk(hole.from, hole.to, [&](QByteArrayView piece) {
        out.clear();
        normaliser.Feed(piece, out);
        return sink(out);
    });
}

template <typename OnBlocks, typename OnHole>
bool EmailOutline::ForEachPiece(const CMimeBody& part, OnBlocks&& onBlocks, OnHole&& onHole) const
{
    // A part whose header did not parse has no content; every other content starts after a header.
    if (part.GetRawContentOffset() <= 0)
        return true;
    const qsizetype from = qsizetype(part.GetRawContentOffset()) + m_skipped;
    const qsizetype to = from + qsizetype(part.GetRawContentLength());
    const QByteArrayView blocks(m_blocks);
    qsizetype at = from;
    auto hole = std::lower_bound(
        m_holes.begin(), m_holes.end(), from, [](const Hole& h, qsizetype v) { return h.at < v; });
    for (; hole != m_holes.end() && (hole->marked ? hole->at < to : hole->at <= to); ++hole) {
        if (hole->at > at && !onBlocks(blocks.sliced(at, hole->at - at)))
            return false;
        if (!onHole(*hole))
            return false;
        at = hole->at + (hole->marked ? 1 : 0);
    }
    return to <= at || onBlocks(blocks.sliced(at, to - at));
}

bool EmailOutline::RawContent(const CMimeBody& part, const std::function<bool(QByteArrayView)>& sink) const
{
    return ForEachPiece(part, sink, [&](const Hole& hole) { return HoleBytes(hole, sink); });
}

bool EmailOutline::DecodeContent(const CMimeBody& part, const std::function<bool(QByteArrayView)>& sink) const
{
    CMimeStreamDecoder decoder(part.GetFieldValue("Content-Transfer-Encoding"));
    std::string decoded;
    const auto flush = [&] {
        const bool more = decoded.empty() || sink(QByteArrayView(decoded.data(), qsizetype(decoded.size())));
        decoded.clear();
        return more;
    };
    const bool whole = RawContent(part, [&](QByteArrayView piece) {
        decoder.Feed(std::string_view(piece.data(), size_t(piece.size())), decoded);
        return flush();
    });
    if (!whole)
        return false;
    decoder.Finish(decoded);
    return flush();
}

QByteArray EmailOutline::Content(const CMimeBody& part, qsizetype limit, bool* cut) const
{
    QByteArray content;
    bool over = false;
    DecodeContent(part, [&](QByteArrayView piece) {
        const qsizetype room = limit - content.size();
        content.append(piece.first(std::min(room, piece.size())));
        over = piece.size() > room;
        return !over;
    });
    if (cut)
        *cut = over;
    return content;
}

uint64_t EmailOutline::EncodedSize(const CMimeBody& part) const
{
    uint64_t size = 0;
    ForEachPiece(
        part,
        [&](QByteArrayView piece) {
            size += uint64_t(piece.size());
            return true;
        },
        [&](const Hole& hole) {
            size += hole.to - hole.from;
            return true;
        });
    return size;
}

void EmailOutline::LoadShownTexts(qsizetype limit, std::vector<const CMimeBody*>* cut)
{
    std::list<CMimeBody*> leaves;
    m_message->GetBodyPartList(leaves);
    for (CMimeBody* leaf : leaves) {
        if (!IsShownLeaf(*leaf))
            continue;
        bool over = false;
        QByteArray content = Content(*leaf, limit, &over);
        if (over) {
            CutAtLastLineEnd(content);
            if (cut)
                cut->push_back(leaf);
        }
        leaf->SetContent(content.constData(), content.size());
    }
}

bool EmailOutline::Normalised(const std::function<bool(QByteArrayView)>& sink) const
{
    LineEndNormaliser normaliser(m_fix, -1);
    QByteArray out;
    return m_range.ForEachChunk(0, m_range.Size(), [&](QByteArrayView piece) {
        out.clear();
        normaliser.Feed(piece, out);
        return sink(out);
    });
}

void CutAtLastLineEnd(QByteArray& text)
{
    const qsizetype lf = text.lastIndexOf('\n');
    text.truncate(lf > 0 ? lf + 1 : text.size());
}

} // namespace display
