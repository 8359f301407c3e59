/*
 * Pulls text out of raw .imm email bytes without parsing MIME: CollectImFilePaths walks every
 * "[%ImFilePath%]" marker, and FindRawHeaderLine walks line starts looking for "name:". Both
 * decode the bytes they find with the ANSI code page.
 */
#include "display/ImmMarkers.h"

#include "platform/TextCodec.h"

#include <QByteArray>

namespace display {

namespace {

constexpr QByteArrayView kImFilePathMarker("[%ImFilePath%]");
// A search for "From:" needs more than this many bytes.
constexpr qsizetype kShortestFromSearch = 7;

QString AnsiText(QByteArrayView bytes)
{
    return platform::AnsiToWide(bytes.data(), bytes.size());
}

} // namespace

bool CollectImFilePaths(QByteArrayView data, QStringList& paths)
{
    const qsizetype markerSize = kImFilePathMarker.size();
    bool found = false;
    for (qsizetype p = data.indexOf(kImFilePathMarker); p >= 0 && p < data.size() - markerSize;
         p = data.indexOf(kImFilePathMarker, p + 1)) {
        const QByteArrayView rest = data.sliced(p + markerSize);
        qsizetype end = 0;
        while (end < rest.size() && rest[end] != '\r' && rest[end] != '\n')
            ++end;
        paths.append(AnsiText(rest.first(end)));
        found = true;
    }
    return found;
}

QString FindRawHeaderLine(QByteArrayView data, QByteArrayView name)
{
    const QByteArray key = name.toByteArray() + ':';
    const qsizetype k = key.size();
    const qsizetype size = data.size();
    if (name == "From" && size <= kShortestFromSearch)
        return QString();
    // A candidate line start must leave room for the key and one value byte: for "To:" (k 3) in 10
    // bytes, last is 6.
    const qsizetype last = size - (k + 1);
    for (qsizetype p = 0; p >= 0 && p < last; p = data.indexOf('\n', p + 1)) {
        const qsizetype keyStart = p == 0 ? 0 : p + 1;
        if (!data.sliced(keyStart).startsWith(key))
            continue;
        const qsizetype valueStart = keyStart + k;
        qsizetype end = data.indexOf('\n', valueStart);
        if (end < 0)
            end = size;
        if (end > valueStart)
            return AnsiText(data.sliced(valueStart, end - valueStart));
        // An empty value moves the search on to the LF ending that line; with no LF, the next
        // search finds none and the loop ends.
        p = valueStart - 1;
    }
    return QString();
}

} // namespace display
