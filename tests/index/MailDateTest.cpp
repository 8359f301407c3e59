/*
 * Checks that mailindex::ParseMailDate turns Date header text into seconds since the epoch in UTC,
 * or yields nothing when no date can be read. Each DateCase pairs a header with its expected UTC
 * instant, and the cases span standard, obsolete and broken forms.
 */
#include "index/MailDate.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

struct DateCase {
    const char* header;
    const char* utc; // ISO instant, or nullptr when no date can be read
};

// Zones move the time to UTC: 23:30 at -0800 becomes 07:30 the next day, EST adds five hours and
// CEST subtracts two. Year 99 means 1999, 19 means 2019, and 119 means 2019. No zone is read as
// UTC, a missing time as midnight, 24:00 as the next midnight and second 60 as 59. Impossible days
// and slash dates give no value.
const DateCase kDates[] = {
    {"Tue, 05 Mar 2019 23:30:00 -0800", "2019-03-06T07:30:00"},
    {"5 Mar 2019 23:30:00 +0100", "2019-03-05T22:30:00"},
    {"Tue,  5 Mar 2019 23:30 GMT", "2019-03-05T23:30:00"},
    {"Tue, 5 Mar 2019 23:30:00 +0000 (UTC)", "2019-03-05T23:30:00"},
    {"Tue, 5 Mar 2019 23:30:00 (comment) EST", "2019-03-06T04:30:00"},
    {"Tue, 05 Mar 19 10:00:00 PDT", "2019-03-05T17:00:00"},
    {"Fri, 05 Mar 99 10:00:00 +0000", "1999-03-05T10:00:00"},
    {"Fri, 05 Mar 119 10:00:00 +0000", "2019-03-05T10:00:00"},
    {"Tue, 5 Mar 2019 10:00:00 Z", "2019-03-05T10:00:00"},
    {"Tue, 5 Mar 2019 10:00:00 A", "2019-03-05T10:00:00"},
    {"Tue, 5 Mar 2019 10:00:00 CEST", "2019-03-05T08:00:00"},
    {"Tue, 5 Mar 2019 10:00:00 +01:00", "2019-03-05T09:00:00"},
    {"Tue, 5 Mar 2019 10:00:00", "2019-03-05T10:00:00"},
    {"Tue Mar  5 10:00:00 2019", "2019-03-05T10:00:00"},
    {"March 5, 2019 10:00 AM", "2019-03-05T10:00:00"},
    {"5-Mar-2019 10:00:00 -0500", "2019-03-05T15:00:00"},
    {"2019-03-05 10:00:00", "2019-03-05T10:00:00"},
    {"2019-03-05T10:00:00+02:00", "2019-03-05T08:00:00"},
    {"2019-03-05T10:00:00Z", "2019-03-05T10:00:00"},
    {"Tue, 5 Mar 2019 24:00:00 +0000", "2019-03-06T00:00:00"},
    {"Sat, 30 Jun 2012 23:59:60 +0000", "2012-06-30T23:59:59"},
    {"Tue, 5 Mar 2019", "2019-03-05T00:00:00"},
    {"", nullptr},
    {"yesterday", nullptr},
    {"Tue, 31 Feb 2019 10:00:00 +0000", nullptr},
    {"03/05/2019", nullptr},
    {"Mar 2019", nullptr},
    {"+0100 -0500 :::: ((((", nullptr},
};

TEST(MailDate, ReadsRealObsoleteAndBrokenDateHeaders)
{
    for (const DateCase& c : kDates) {
        const std::optional<qint64> parsed = mailindex::ParseMailDate(QString::fromUtf8(c.header));
        if (!c.utc) {
            EXPECT_FALSE(parsed.has_value()) << c.header;
            continue;
        }
        ASSERT_TRUE(parsed.has_value()) << c.header;
        const QDateTime expected = QDateTime::fromString(QString::fromLatin1(c.utc), Qt::ISODate);
        // The expected string has no zone, so its date and time are rebuilt in UTC rather than
        // read as local time. A failure prints the parsed value as an ISO instant.
        EXPECT_EQ(*parsed, QDateTime(expected.date(), expected.time(), QTimeZone::utc()).toSecsSinceEpoch())
            << c.header << " read as "
            << QDateTime::fromSecsSinceEpoch(*parsed, QTimeZone::utc()).toString(Qt::ISODate).toStdString();
    }
}

} // namespace
