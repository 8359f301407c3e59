#include "display/LineEnds.h"

#include <cstring>

namespace display {

namespace {

// Copies data, writing extra before (or after) every occurrence of mark for which needsExtra holds.
template <typename NeedsExtra>
QByteArray InsertAround(const QByteArray& data, char mark, char extra, bool before, bool& inserted,
    NeedsExtra needsExtra)
{
    const char* bytes = data.constData();
    const qsizetype size = data.size();
    qsizetype extras = 0;
    for (const char* p = bytes; (p = static_cast<const char*>(memchr(p, mark, bytes + size - p))); ++p)
        extras += needsExtra(p - bytes) ? 1 : 0;
    inserted = extras > 0;
    if (!inserted)
        return data;
    QByteArray out(size + extras, Qt::Uninitialized);
    char* to = out.data();
    qsizetype from = 0;
    for (const char* p = bytes; (p = static_cast<const char*>(memchr(p, mark, bytes + size - p))); ++p) {
        const qsizetype at = p - bytes;
        if (!needsExtra(at))
            continue;
        const qsizetype upto = before ? at : at + 1;
        memcpy(to, bytes + from, upto - from);
        to += upto - from;
        *to++ = extra;
        from = upto;
    }
    memcpy(to, bytes + from, size - from);
    return out;
}

} // namespace

bool HasCrLfBeforeNul(QByteArrayView data)
{
    if (data.isEmpty()) // an empty array may have no buffer at all, which memchr must not see
        return false;
    const char* begin = data.data();
    const void* nul = memchr(begin, '\0', size_t(data.size()));
    const char* end = nul ? static_cast<const char*>(nul) : begin + data.size();
    for (const char* p = begin; (p = static_cast<const char*>(memchr(p, '\r', size_t(end - p)))); ++p) {
        if (p + 1 < end && p[1] == '\n')
            return true;
    }
    return false;
}

namespace {

// The first line of the email (after one leading line break) ends in a bare LF.
bool FirstLineEndsInBareLf(QByteArrayView data)
{
    const qsizetype start = data.startsWith("\r\n") ? 2 : (data.startsWith('\n') || data.startsWith('\r')) ? 1 : 0;
    const qsizetype lf = data.indexOf('\n', start);
    return lf > start && data[lf - 1] != '\r';
}

} // namespace

LineEndFix LineEndFixOf(QByteArrayView data)
{
    // A CR LF somewhere in the body of an email whose header ends its lines in LF must not run the header
    // lines together.
    if (data.isEmpty() || (HasCrLfBeforeNul(data) && !FirstLineEndsInBareLf(data)))
        return LineEndFix::None;
    const char* begin = data.data();
    const char* end = begin + data.size();
    for (const char* p = begin; (p = static_cast<const char*>(memchr(p, '\n', size_t(end - p)))); ++p) {
        if (p == begin || p[-1] != '\r')
            return LineEndFix::CrBeforeBareLf;
    }
    return LineEndFix::LfAfterCr;
}

QByteArray InsertCrBeforeBareLf(const QByteArray& data, bool& inserted)
{
    const char* bytes = data.constData();
    return InsertAround(data, '\n', '\r', true, inserted,
        [bytes](qsizetype at) { return at == 0 || bytes[at - 1] != '\r'; });
}

QByteArray InsertLfAfterCr(const QByteArray& data, bool& inserted)
{
    return InsertAround(data, '\r', '\n', false, inserted, [](qsizetype) { return true; });
}

void NormalizeLineEnds(QByteArray& data)
{
    bool inserted = false;
    data = InsertCrBeforeBareLf(data, inserted);
    if (!inserted)
        data = InsertLfAfterCr(data, inserted);
}

} // namespace display
