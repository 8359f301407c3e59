#pragma once
#include "display/LineEnds.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace display {

// LineEndFixOf for an email that arrives in pieces: Feed every piece in order, then ask Result.
class LineEndFixScanner {
public:
    void Feed(QByteArrayView piece);
    LineEndFix Result() const;

private:
    // The first line feeds; the first line's end is the first of them past the leading line break.
    struct Lf {
        uint64_t at;
        char before;
    };
    uint64_t m_size = 0;
    char m_head[2] = {};
    int m_prev = -1;
    bool m_sawNul = false;
    bool m_crLfBeforeNul = false;
    bool m_bareLf = false;
    bool m_settled = false;
    Lf m_lfs[3] = {};
    int m_nLfs = 0;
};

// The line ends of pieces of an email made CR LF as NormalizeLineEnds makes them for the whole email, whose
// fix is given; before is the byte that precedes the first piece (-1 at the email's start).
class LineEndNormaliser {
public:
    LineEndNormaliser(LineEndFix fix, int before) : m_fix(fix), m_prev(before) {}
    // Appends the normalised piece to out.
    void Feed(QByteArrayView piece, QByteArray& out);

private:
    LineEndFix m_fix;
    int m_prev;
};

} // namespace display
