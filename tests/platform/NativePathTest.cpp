/*
 * Checks that file names which are not valid UTF-8 survive the conversion to QString and back byte
 * for byte, and that the readable form replaces each bad byte with U+FFFD. The second test shows
 * that CFile can open such a name on disk.
 */
#include "platform/CFile.h"
#include "platform/NativePath.h"

#include <QDir>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(NativePath, KeepsBytesThatAreNotUtf8AndShowsThemReadably)
{
    const struct {
        QByteArray native;
        QString readable;
    } cases[] = {
        {"/mail/Gr\xC3\xBC\xC3\x9F" "e.mbox", QStringLiteral(u"/mail/Grüße.mbox")},
        {"/mail/Gr\xFC\xDF" "e.mbox", QStringLiteral(u"/mail/Gr\uFFFD\uFFFDe.mbox")}, // Latin-1
        {"/mail/\xF0\x9F\x93\xA7 \xE2\x82", QStringLiteral(u"/mail/📧 \uFFFD\uFFFD")},    // a cut sequence
        {"", QString()},
    };
    // The round trip must give back the exact native bytes, even when the readable form has lost
    // them to U+FFFD.
    for (const auto& c : cases) {
        const QString path = platform::PathFromNative(c.native);
        EXPECT_EQ(platform::NativePath(path), c.native) << c.native.toHex().toStdString();
        EXPECT_EQ(platform::ReadablePath(path), c.readable);
    }
}

TEST(NativePath, OpensAFileWhoseNameIsLatin1)
{
    QTemporaryDir dir;
    // The bytes FC DF are Latin-1 and not valid UTF-8, so the name cannot be written as an
    // ordinary QString.
    const QByteArray native = QFile::encodeName(dir.path()) + "/Gr\xFC\xDF" "e.mbox";
    const int fd = ::open(native.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "From x\n", 7), 7);
    ::close(fd);
    CFile file;
    EXPECT_TRUE(file.Open(platform::PathFromNative(native)));
    // The length of 7 shows that the file created above was opened, not some other file.
    EXPECT_EQ(file.GetLength(), 7u);
}

} // namespace
