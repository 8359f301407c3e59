/*
 * Forces an email's first CR LF "Content-Type:" line to text/html with an ISO-8859-1 charset. It
 * does this only when no such line names text/html or text/plain, so that the content can be shown
 * as a page.
 */
#include "display/ForceHtmlContentType_p.h"

#include "platform/TextCodec.h"

#include <QString>
#include <array>

namespace display {

namespace {

constexpr QByteArrayView kContentTypeLine("\r\nContent-Type:");
constexpr std::array<QByteArrayView, 4> kTextTypes = {
    QByteArrayView(" text/html"), QByteArrayView("text/html"), QByteArrayView(" text/plain"),
    QByteArrayView("text/plain")};

bool NamesTextType(QByteArrayView value)
{
    for (const QByteArrayView type : kTextTypes) {
        if (value.startsWith(type))
            return true;
    }
    return false;
}

} // namespace

void ForceHtmlContentType(QByteArray& data)
{
    const QByteArrayView bytes(data);
    const qsizetype lineSize = kContentTypeLine.size();
    // A match must start before last, so at least one value byte follows the colon for
    // NamesTextType to test.
    const qsizetype last = bytes.size() - lineSize;
    qsizetype first = -1;
    for (qsizetype p = bytes.indexOf(kContentTypeLine); p >= 0 && p < last;
         p = bytes.indexOf(kContentTypeLine, p + lineSize)) {
        if (NamesTextType(bytes.sliced(p + lineSize)))
            return;
        if (first < 0)
            first = p;
    }
    if (first < 0)
        return;
    const qsizetype cr = bytes.indexOf('\r', first + lineSize);
    if (cr < 0)
        return;
    const QByteArray line = platform::WideToAnsi(QStringLiteral("Content-Type: text/html; charset=\"ISO-8859-1\""));
    // Keeping first + 2 bytes keeps the CR LF before the old line. Resuming at cr + 1 drops the
    // old value and its CR but keeps the byte after it.
    data = bytes.first(first + 2).toByteArray() + line + bytes.sliced(cr + 1).toByteArray();
}

} // namespace display
