/*
 * Checks that CFile refuses files that might block or lead outside a folder. Open is run on
 * another thread with a timeout, so a named pipe that makes it wait shows up as a failure rather
 * than a hung suite. OpenInFolder is tried against a table of folder and name pairs built from
 * real links, subfolders and a pipe.
 */
#include "platform/CFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(CFile, RefusesANamedPipeWithoutWaitingForAWriter)
{
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("box.mbox")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);

    // Open runs on its own thread, so the test thread can notice if Open is waiting for a writer
    // to appear.
    auto opened = std::async(std::launch::async, [&] {
        CFile file;
        return file.Open(QFile::decodeName(fifo));
    });
    if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // A writer lets the blocked open return, so the failure is reported instead of hanging the suite.
        const int writer = ::open(fifo.constData(), O_WRONLY);
        opened.wait();
        ::close(writer);
        FAIL() << "opening a named pipe waited for a writer";
    }
    // Open must return, and it must return false for a pipe.
    EXPECT_FALSE(opened.get());
}

// Only a plain file directly inside a folder that is itself no link: the folder beside a mailbox is as
// hostile as the mailbox.
TEST(CFile, OpenInFolderFollowsNoLinkAndStaysInTheFolder)
{
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return QFile::encodeName(dir.filePath(QString::fromLatin1(name))); };
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("in/sub"))));
    for (const char* name : {"in/a.pdf", "in/sub/b.pdf", "secret.txt"}) {
        QFile file(QString::fromLocal8Bit(path(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    }
    // link.pdf points to a file outside the folder, and "linked" is a link to the folder "in".
    ASSERT_EQ(::symlink(path("secret.txt").constData(), path("in/link.pdf").constData()), 0);
    ASSERT_EQ(::symlink(path("in").constData(), path("linked").constData()), 0);
    ASSERT_EQ(::mkfifo(path("in/pipe.pdf").constData(), 0600), 0);

    // Only a plain, existing file named directly inside a real folder opens; a trailing slash on
    // the folder is accepted.
    const struct {
        const char* folder;
        const char* name;
        bool opens;
    } cases[] = {
        {"in", "a.pdf", true},
        {"in/", "a.pdf", true},
        {"in", "link.pdf", false},
        {"linked", "a.pdf", false},
        {"linked/", "a.pdf", false},
        {"in", "sub/b.pdf", false},
        {"in/sub", "../a.pdf", false},
        {"in", "..", false},
        {"in", "sub", false},
        {"in", "", false},
        {"in", "pipe.pdf", false},
        {"in", "none.pdf", false},
    };
    // Each case prints its folder and name on failure, so the failing row can be seen.
    for (const auto& c : cases) {
        CFile file;
        EXPECT_EQ(file.OpenInFolder(dir.filePath(QString::fromLatin1(c.folder)), QString::fromLatin1(c.name)), c.opens)
            << c.folder << " " << c.name;
    }
}
