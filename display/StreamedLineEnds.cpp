/*
 * Works out which line end repair an email needs while it arrives in pieces, then applies that
 * repair piece by piece. The scanner keeps a fixed, small state: the first two bytes, the last
 * byte of the previous piece, flags for a bare LF, for a NUL and for a CR LF before the first NUL,
 * and up to three LF offsets to find where the first line ends. Once nothing later can change its
 * answer, it only counts bytes. Feed every piece, ask Result, then build a LineEndNormaliser with
 * that fix.
 */
#include "display/StreamedLineEnds_p.h"

#include <cstring>

namespace display {

void LineEndFixScanner::Feed(QByteArrayView piece)
{
    const char* data = piece.data();
    const qsizetype size = piece.size();
    // Every piece adds its size to m_size. A settled scanner adds it here because the return below
    // skips the addition at the end.
    m_size += uint64_t(m_settled ? size : 0);
    if (m_settled)
        return;
    for (qsizetype i = 0; i < size && m_size + uint64_t(i) < 2; ++i)
        m_head[m_size + uint64_t(i)] = data[i];
    const auto* nul = m_sawNul ? nullptr : static_cast<const char*>(std::memchr(data, '\0', size_t(size)));
    const qsizetype nulAt = nul ? nul - data : size;
    for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\n', size_t(data + size - p)))); ++p) {
        // An LF at the start of a piece takes its preceding byte from the last piece; m_prev is -1
        // at the email's start, so an LF there counts as bare.
        const int before = p > data ? static_cast<unsigned char>(p[-1]) : m_prev;
        if (before != '\r')
            m_bareLf = true;
        else if (!m_sawNul && p - data < nulAt)
            m_crLfBeforeNul = true;
        // LFs are kept until one lies at offset 2 or later, because an LF at 0 or 1 may be the
        // leading line break and the next one is then needed.
        if (m_nLfs < 3 && (m_nLfs == 0 || m_lfs[m_nLfs - 1].at < 2))
            m_lfs[m_nLfs++] = {m_size + uint64_t(p - data), static_cast<char>(before)};
        // Nothing later can change the fix: a bare LF, the first line's end and the CR LF question are known.
        m_settled = m_bareLf && (m_crLfBeforeNul || m_sawNul) && m_lfs[m_nLfs - 1].at >= 2;
        if (m_settled)
            break;
    }
    m_sawNul = m_sawNul || nul;
    if (size > 0)
        m_prev = static_cast<unsigned char>(data[size - 1]);
    m_size += uint64_t(size);
}

LineEndFix LineEndFixScanner::Result() const
{
    if (m_size == 0)
        return LineEndFix::None;
    const bool crLf = m_size >= 2 && m_head[0] == '\r' && m_head[1] == '\n';
    const uint64_t start = crLf ? 2 : (m_head[0] == '\n' || m_head[0] == '\r') ? 1 : 0;
    bool firstLineBareLf = false;
    for (int k = 0; k < m_nLfs; ++k) {
        if (m_lfs[k].at >= start) {
            // For "a\nb\r\n", start is 0 and the LF at 1 follows 'a', so the first line ends bare
            // and Result gives CrBeforeBareLf, even though a CR LF was seen.
            firstLineBareLf = m_lfs[k].at > start && m_lfs[k].before != '\r';
            break;
        }
    }
    if (m_crLfBeforeNul && !firstLineBareLf)
        return LineEndFix::None;
    return m_bareLf ? LineEndFix::CrBeforeBareLf : LineEndFix::LfAfterCr;
}

void LineEndNormaliser::Feed(QByteArrayView piece, QByteArray& out)
{
    if (piece.isEmpty())
        return;
    if (m_fix == LineEndFix::None) {
        out.append(piece);
        m_prev = static_cast<unsigned char>(piece.back());
        return;
    }
    const char mark = m_fix == LineEndFix::CrBeforeBareLf ? '\n' : '\r';
    const char* p = piece.data();
    const char* end = p + piece.size();
    while (p < end) {
        const auto* hit = static_cast<const char*>(std::memchr(p, mark, size_t(end - p)));
        const char* upto = hit ? hit : end;
        if (hit && m_fix == LineEndFix::CrBeforeBareLf) {
            // The byte before the LF may end the previous piece, so a CR LF split between two
            // pieces does not get a second CR.
            const int before = hit > p ? static_cast<unsigned char>(hit[-1]) : m_prev;
            out.append(p, upto - p);
            if (before != '\r')
                out.append('\r');
            out.append('\n');
        } else {
            out.append(p, upto - p);
            if (hit)
                out.append("\r\n", 2);
        }
        m_prev = static_cast<unsigned char>(hit ? *hit : end[-1]);
        p = hit ? hit + 1 : end;
    }
}

} // namespace display
