/*
 * Checks that OpenAddress hands the address to the desktop and shows it to the user only when no
 * program takes it.
 */
#include "platform/OpenAddress.h"
#include "tests/support/ScriptedPrompts.h"

#include <gtest/gtest.h>

namespace {

// A desktop on which no browser or mail program starts.
class NothingOpens : public CScriptedPrompts {
public:
    // Records the URL through the base class, then reports that nothing opened it.
    bool OpenUrl(const QString& url) override
    {
        CScriptedPrompts::OpenUrl(url);
        return false;
    }
};

TEST(OpenAddress, ShowsTheAddressOnlyWhenNothingTookIt)
{
    const QString page = QStringLiteral("file:///usr/share/orlanda/how-it-works.html");
    CScriptedPrompts opens;
    EXPECT_TRUE(platform::OpenAddress(opens, page));
    // When the URL opens, nothing is shown.
    EXPECT_TRUE(opens.Shown().isEmpty());

    NothingOpens fails;
    EXPECT_FALSE(platform::OpenAddress(fails, page));
    EXPECT_EQ(fails.OpenedUrls(), QStringList{page});
    ASSERT_EQ(fails.Shown().size(), 1);
    // The message shown must end with the address on its own line, so the user can copy it.
    EXPECT_TRUE(fails.Shown().first().endsWith(QStringLiteral("\n") + page));
}

} // namespace
