/*
 * Checks address-list parsing and header date reading against fixed inputs. ParseAddressList
 * splits names from addresses across angle-bracket, quoted, comment and group forms.
 * FileTimeFromDateHeader and FileTimeFromMboxLine give file-time ticks, compared with
 * FileTimeFromUnixMilliseconds so that one instant checks every spelling.
 */
#include "outlook/MailAddress.h"
#include "outlook/MailDate.h"

#include <gtest/gtest.h>

using namespace outlook;

TEST(MailAddress, ParsesTheFormsOfAnAddressList)
{
    // The "team:" group and its closing ";" give no entries of their own, nor does the empty item
    // between commas, so only the six addresses come out, in order.
    const auto list = ParseAddressList(QStringLiteral(
        "Ann <ann@x.org>, \"Doe, John\" <john@x.org>, bob@x.org (Bob B), team: cid@x.org, dee@x.org;, ,<eve@x.org>"));
    const std::vector<std::pair<QString, QString>> want = {
        {"Ann", "ann@x.org"}, {"Doe, John", "john@x.org"}, {"Bob B", "bob@x.org"},
        {"", "cid@x.org"}, {"", "dee@x.org"}, {"", "eve@x.org"},
    };
    ASSERT_EQ(list.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(list[i].name, want[i].first) << i;
        EXPECT_EQ(list[i].address, want[i].second) << i;
    }
    // With an empty name, Shown() falls back to the address.
    EXPECT_EQ(list[3].Shown(), QStringLiteral("cid@x.org"));
}

TEST(MailAddress, UnclosedQuotesAndBracketsEndAtTheText)
{
    EXPECT_EQ(ParseAddressList(QStringLiteral("\"Open <a@x>")).size(), 1u);
    EXPECT_EQ(ParseAddressList(QStringLiteral("A <a@x")).front().address, QStringLiteral("a@x"));
    EXPECT_TRUE(ParseAddressList(QString()).empty());
}

TEST(MailDate, ReadsHeaderDatesAsUtc)
{
    // 2024-01-02 10:00:00 UTC
    const std::int64_t ticks = FileTimeFromUnixMilliseconds(1704189600000LL);
    const char* same[] = {
        "Tue, 2 Jan 2024 10:00:00 +0000", "Tue, 02 Jan 2024 11:00:00 +0100", "2 Jan 2024 10:00:00 GMT",
        "Tue, 2 Jan 2024 10:00:00 UT", "Tue, 2 Jan 2024 05:00:00 -0500 (EST)", "Tue,  2 Jan 2024 10:00:00",
    };
    // Every form, whether it has a numeric offset, a zone name, a trailing comment or no zone at
    // all, must give the same tick count.
    for (const char* text : same)
        EXPECT_EQ(FileTimeFromDateHeader(QString::fromLatin1(text)), ticks) << text;
    EXPECT_EQ(FileTimeFromDateHeader(QStringLiteral("yesterday")), std::nullopt);
    EXPECT_EQ(FileTimeFromDateHeader(QString()), std::nullopt);
}

TEST(MailDate, ReadsTheMboxFromLine)
{
    EXPECT_EQ(FileTimeFromMboxLine("From a@x Tue Jan  2 10:00:00 2024\n"), FileTimeFromUnixMilliseconds(1704189600000LL));
    EXPECT_EQ(FileTimeFromMboxLine("From a@x\n"), std::nullopt);
    // Zero Unix milliseconds maps to a large non-zero tick count, so the two clocks count from
    // different zero points.
    EXPECT_EQ(FileTimeFromUnixMilliseconds(0), 116444736000000000LL);
}
