/*
 * Checks the stored application look value, which falls back to the default when out of range, and
 * the desktop folder, which is created when missing and empty when it cannot be made.
 */
#include "platform/DesktopFolder.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(SettingsStore, ApplicationLookDefaultsTo215AndKeepsWhatWasWritten)
{
    const struct {
        int written;
        int read;
    } cases[] = {{210, 210}, {218, 218}, {209, platform::kDefaultApplicationLook}, {1000, platform::kDefaultApplicationLook}};
    for (const auto& c : cases) {
        platform::WriteApplicationLook(c.written);
        EXPECT_EQ(platform::ReadApplicationLook(), c.read) << c.written;
    }
}

TEST(DesktopFolder, IsCreatedWhenMissingAndEmptyWhenItCannotBe)
{
    const QString desktop = QDir::homePath() + "/Desktop";
    // The folder is removed first, so GetDesktopFolder must create it.
    QDir(desktop).removeRecursively();
    EXPECT_EQ(platform::GetDesktopFolder(), desktop);
    EXPECT_TRUE(QFileInfo(desktop).isDir());

    const QByteArray home = qgetenv("HOME");
    // No folder can be created below /dev/null, so the result must be empty.
    qputenv("HOME", "/dev/null/no-home");
    EXPECT_EQ(platform::GetDesktopFolder(), QString());
    // Restores HOME for the tests that follow.
    qputenv("HOME", home);
}

} // namespace
