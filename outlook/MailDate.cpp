#include "outlook/MailDate.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace outlook {

namespace {

constexpr std::int64_t kTicksPerMs = 10000;
constexpr std::int64_t kUnixEpochTicks = 116444736000000000; // 1970-01-01 in FILETIME ticks

std::optional<std::int64_t> FileTimeOf(const QDateTime& time)
{
    if (!time.isValid())
        return std::nullopt;
    return FileTimeFromUnixMilliseconds(time.toMSecsSinceEpoch());
}

} // namespace

std::int64_t FileTimeFromUnixMilliseconds(std::int64_t ms)
{
    return kUnixEpochTicks + ms * kTicksPerMs;
}

std::optional<std::int64_t> FileTimeFromDateHeader(const QString& value)
{
    // Comments and the zone names that Qt may not read ("UT", "UTC", "GMT", "Z") are dropped; no zone is UTC.
    static const QRegularExpression comment(QStringLiteral("\\([^()]*\\)"));
    static const QRegularExpression utc(QStringLiteral("\\s(UT|UTC|GMT|Z)$"), QRegularExpression::CaseInsensitiveOption);
    QString text = value;
    text.remove(comment);
    text = text.simplified();
    text.replace(utc, QStringLiteral(" +0000"));
    if (const std::optional<std::int64_t> ticks = FileTimeOf(QDateTime::fromString(text, Qt::RFC2822Date)))
        return ticks;
    return FileTimeOf(QDateTime::fromString(text + QStringLiteral(" +0000"), Qt::RFC2822Date));
}

std::optional<std::int64_t> FileTimeFromMboxLine(QByteArrayView line)
{
    // "From " sender, then an asctime date: weekday, month, day, time, year.
    static const QRegularExpression date(
        QStringLiteral("\\s([A-Z][a-z]{2})\\s+([A-Z][a-z]{2})\\s+(\\d{1,2})\\s+(\\d{1,2}:\\d{2}(?::\\d{2})?)\\s+(\\d{4})"));
    const QRegularExpressionMatch m = date.match(QString::fromLatin1(line.first(std::min<qsizetype>(line.size(), 512))));
    if (!m.hasMatch())
        return std::nullopt;
    const QString text = QStringLiteral("%1 %2 %3 %4 +0000").arg(m.captured(3), m.captured(2), m.captured(5), m.captured(4));
    return FileTimeOf(QDateTime::fromString(text, Qt::RFC2822Date));
}

} // namespace outlook
