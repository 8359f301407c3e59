#pragma once
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

namespace outlook {

// FILETIME ticks (100 ns since 1601-01-01 UTC) of a Date header value such as
// "Tue, 2 Jan 2024 10:00:00 +0100" or "2 Jan 2024 10:00 GMT (comment)"; nullopt when it is not a date.
std::optional<std::int64_t> FileTimeFromDateHeader(const QString& value);

// FILETIME ticks of the date on an mbox "From " line ("From sender Mon Jan  1 00:00:00 2024", taken as UTC);
// nullopt when the line carries none.
std::optional<std::int64_t> FileTimeFromMboxLine(QByteArrayView line);

// FILETIME ticks of milliseconds since 1970-01-01 UTC.
std::int64_t FileTimeFromUnixMilliseconds(std::int64_t ms);

} // namespace outlook
