#pragma once
#include <QStringView>
#include <optional>

namespace mailindex {

// The instant a Date header names, in seconds since 1970 UTC: RFC 5322 dates, their obsolete forms (two- and
// three-digit years, named and military zones, comments) and the usual broken ones (no weekday, no seconds,
// no zone, "+01:00", asctime and ISO 8601 forms, month before day). Nothing when no day, month and year
// can be found.
std::optional<qint64> ParseMailDate(QStringView text);

} // namespace mailindex
