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

ForcedContentType FindForcedContentType(const MailRange& email)
{
    const auto lineSize = uint64_t(kContentTypeLine.size());
    constexpr qsizetype kLongestType = 11;
    int64_t first = -1;
    bool namesText = false;
    email.ForEachMatch(kContentTypeLine, 0, [&](uint64_t p) {
        if (p + lineSize >= email.Size())
            return false;
        namesText = NamesTextType(email.Slice(p + lineSize, kLongestType));
        if (first < 0)
            first = int64_t(p);
        return !namesText;
    });
    if (namesText || first < 0)
        return {};
    const int64_t cr = email.IndexOf("\r", uint64_t(first) + lineSize);
    if (cr < 0)
        return {};
    return {first + 2, cr + 1, platform::WideToAnsi(QStringLiteral("Content-Type: text/html; charset=\"ISO-8859-1\""))};
}

void ForceHtmlContentType(QByteArray& data)
{
    const ForcedContentType forced = FindForcedContentType(MailRange(data));
    if (forced.from >= 0)
        data = data.first(forced.from) + forced.line + data.sliced(forced.to);
}

} // namespace display
