/*
 * Tests the private temp folder: one folder per base, created with mode 0700 under a fixed prefix
 * and refused once it is changed. EmptyFolder deletes content without following links,
 * RemoveTempFolders removes the folders, and GetTempFileName makes unique empty files. Several
 * tests use fork to act as the unprivileged user "nobody", because root ignores permissions. Each
 * fixture gets its own QTemporaryDir as the base.
 */
#include "platform/TempFileName.h"
#include "platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Creates the parent folders first. A failed ASSERT returns only from this helper, not from the
// test.
void WriteFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList EntriesBelow(const QString& folder)
{
    // Hidden and system entries are included, so dot files left behind count as failures.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

class TempFolderTest : public ::testing::Test {
protected:
    QTemporaryDir m_base;
};

TEST_F(TempFolderTest, EachBaseGetsOnePrivateFolderOfItsOwn)
{
    const QString base = m_base.path();
    const QString folder = platform::GetTempFolder(base);
    // The folder name is the fixed prefix plus a dot and a suffix, and it always ends with a
    // slash.
    EXPECT_TRUE(folder.startsWith(base + "/KavrenOrlandaCon.")) << folder.toStdString();
    EXPECT_TRUE(folder.endsWith(u'/'));
    // A base with a trailing slash must give the same folder, so each base has one folder only.
    EXPECT_EQ(platform::GetTempFolder(base + "/"), folder);
    struct stat st {};
    // lstat on the path without its slash checks the entry itself, so a link to a folder would not
    // pass as one.
    ASSERT_EQ(::lstat(QFile::encodeName(folder.chopped(1)).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());

    // An empty base falls back to the system temp path.
    const QString system = platform::GetTempFolder(QString());
    EXPECT_TRUE(system.startsWith(QDir::tempPath() + "/KavrenOrlandaCon.")) << system.toStdString();
    EXPECT_NE(system, folder);
}

TEST_F(TempFolderTest, NothingIsMadeWhereTheBaseIsMissing)
{
    const QString base = m_base.path() + "/missing/parent";
    QString refusal;
    // The refusal text names the missing base, and nothing is created on the way.
    EXPECT_EQ(platform::GetTempFolder(base, &refusal), QString());
    EXPECT_TRUE(refusal.contains(base)) << refusal.toStdString();
    EXPECT_FALSE(QFileInfo::exists(base));
    // An empty folder gives an empty name rather than a file in the root folder.
    EXPECT_EQ(platform::GetTempFileName(QString(), QStringLiteral("Tmp")), QString()); // never the root folder
}

TEST_F(TempFolderTest, APlantedLinkAtTheOldFixedNameIsNeverUsed)
{
    const QString outside = m_base.path() + "/outside/";
    WriteFile(outside + "keep.txt");
    // A link planted at the prefix without a suffix must not be used; the real folder always has a
    // suffix.
    ASSERT_TRUE(QFile::link(outside, m_base.path() + "/KavrenOrlandaCon"));
    const QString folder = platform::GetTempFolder(m_base.path());
    ASSERT_FALSE(folder.isEmpty());
    platform::EmptyFolder(folder);
    EXPECT_EQ(EntriesBelow(outside), QStringList{"keep.txt"});
    EXPECT_EQ(platform::GetTempFileName(folder, QStringLiteral("Tmp")).left(folder.size()), folder);
    EXPECT_EQ(EntriesBelow(outside), QStringList{"keep.txt"});
}

// Turns the private folder into something another user could have planted; the folder is refused from then
// on and whatever it points at stays untouched.
TEST_F(TempFolderTest, AFolderThatIsNoLongerOursIsRefused)
{
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        void (*spoil)(const QString& folder, const QString& outside);
    } cases[] = {
        {"replaced by a link",
            [](const QString& folder, const QString& outside) {
                ASSERT_TRUE(QDir(folder).removeRecursively());
                ASSERT_TRUE(QFile::link(outside, folder.chopped(1)));
            }},
        {"opened to others",
            [](const QString& folder, const QString&) {
                ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
            }},
        {"replaced by another folder",
            [](const QString& folder, const QString& outside) {
                // Moved, not deleted, so that the new folder cannot get the old one's inode number.
                ASSERT_TRUE(QDir().rename(folder, outside + "moved"));
                ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
            }},
        {"owned by another user",
            [](const QString& folder, const QString&) {
                // Only root can give the folder to uid 65534; the case is skipped for other users.
                if (::geteuid() == 0) {
                    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
                }
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!root && std::string_view(c.name) == "owned by another user")
            continue;
        QTemporaryDir base;
        const QString outside = base.path() + "/outside/";
        WriteFile(outside + "keep.txt");
        const QString folder = platform::GetTempFolder(base.path());
        ASSERT_FALSE(folder.isEmpty());
        WriteFile(folder + "stays.txt");
        c.spoil(folder, outside);

        QString refusal;
        // The refused folder must be named in the refusal text.
        EXPECT_EQ(platform::GetTempFolder(base.path(), &refusal), QString());
        EXPECT_TRUE(refusal.contains(folder)) << refusal.toStdString();
        platform::EmptyFolder(folder); // a link named as the folder itself is not followed either
        platform::RemoveTempFolders();
        EXPECT_TRUE(EntriesBelow(outside).contains("keep.txt"));
        // In the "moved" case the original content must survive in its new place; in the other
        // cases "moved" does not exist.
        EXPECT_TRUE(QFileInfo::exists(outside + "moved/stays.txt") || !QFileInfo::exists(outside + "moved"));
    }
}

TEST_F(TempFolderTest, AFolderMadeByAnotherUserIsRefusedToNobody)
{
    // Only root can switch to nobody.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become nobody";
    const QString folder = platform::GetTempFolder(m_base.path());
    WriteFile(folder + "stays.txt");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child drops to nobody and tries GetTempFolder, EmptyFolder and RemoveTempFolders on the
    // parent's folder. It ends with _exit, so none of the parent's destructors run in the child.
    if (child == 0) {
        // The child knows this run's folder, as a later job in a process of nobody's would.
        const bool refused = ::setgid(65534) == 0 && ::setuid(65534) == 0 && platform::GetTempFolder(m_base.path()).isEmpty();
        platform::EmptyFolder(folder);
        platform::RemoveTempFolders();
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Whatever the child tried, the file made by root must still be there.
    EXPECT_EQ(EntriesBelow(folder), QStringList{"stays.txt"});
}

TEST_F(TempFolderTest, EmptyFolderDeletesNestedContentAndKeepsTheFolder)
{
    const QString folder = platform::GetTempFolder(m_base.path());
    WriteFile(folder + "a.mht");
    WriteFile(folder + ".hidden");
    WriteFile(folder + "sub/deeper/b.eml");
    WriteFile(folder + "sub/.c");
    QDir().mkpath(folder + "empty/also-empty");

    // Nested folders, hidden files and empty subfolders must all go, while the folder itself
    // stays.
    platform::EmptyFolder(folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(EntriesBelow(folder), QStringList());
}

TEST_F(TempFolderTest, SymbolicLinksAreRemovedAndTheirTargetsSurvive)
{
    const QString outside = m_base.path() + "/outside/";
    WriteFile(outside + "keep.txt");
    WriteFile(outside + "inner/keep-too.txt");
    const QString folder = platform::GetTempFolder(m_base.path());
    ASSERT_TRUE(QFile::link(outside, folder + "dir-link"));
    ASSERT_TRUE(QFile::link(outside + "keep.txt", folder + "file-link"));
    ASSERT_TRUE(QFile::link(m_base.path() + "/nowhere", folder + "dangling-link"));
    WriteFile(folder + "sub/x");
    ASSERT_TRUE(QFile::link(outside + "inner", folder + "sub/nested-link"));

    // Links of every kind are removed as entries, including a dangling one and a link in a
    // subfolder, and their targets are not entered.
    platform::EmptyFolder(folder);
    EXPECT_EQ(EntriesBelow(folder), QStringList());
    EXPECT_TRUE(QFileInfo::exists(outside + "keep.txt"));
    EXPECT_TRUE(QFileInfo::exists(outside + "inner/keep-too.txt"));
}

// Runs fn(".") in a child process that works inside folder. Root deletes through any permission, so as root
// the child drops to nobody first, which is when a read-only folder really stops a delete. The folder is
// entered through a descriptor opened beforehand, so the folders above it need not be reachable for nobody.
void RunUnprivilegedIn(const QString& folder, void (*fn)(const QString&))
{
    // The descriptor is opened before fork, so the child can enter the folder after dropping
    // privileges, even if nobody could not reach the path.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A user who is not root is already bound by permissions, so only root needs to drop to
        // nobody.
        const bool dropped = ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0);
        const bool entered = dropped && ::fchdir(fd) == 0;
        if (entered)
            fn(QStringLiteral("."));
        ::_exit(entered ? 0 : 1);
    }
    ::close(fd);
    // The child exits with 0 only if it dropped privileges and entered the folder.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(TempFolderTest, EntriesThatCannotBeDeletedStayAndTheWalkGoesOn)
{
    const QString folder = platform::GetTempFolder(m_base.path());
    WriteFile(folder + "locked/stays.txt");
    WriteFile(folder + "a-before.txt");
    WriteFile(folder + "z-after/gone.txt");
    const QStringList owned = {m_base.path(), folder, folder + "locked", folder + "locked/stays.txt",
        folder + "a-before.txt", folder + "z-after", folder + "z-after/gone.txt"};
    // As root everything is given to nobody, so the child owns what it deletes, and only the mode
    // of "locked" can stop it.
    if (::geteuid() == 0) {
        for (const QString& path : owned)
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    }
    // Mode 0555 forbids removing entries from "locked", so its file and the folder stay, while
    // entries sorted before and after it are removed.
    ASSERT_EQ(::chmod(QFile::encodeName(folder + "locked").constData(), 0555), 0);

    RunUnprivilegedIn(folder, [](const QString& here) { platform::EmptyFolder(here); });
    EXPECT_EQ(EntriesBelow(folder), QStringList{"locked"});
    EXPECT_TRUE(QFileInfo::exists(folder + "locked/stays.txt"));

    // The locked content must survive RemoveTempFolders too; the mode is set back afterwards so
    // the base can be removed.
    platform::RemoveTempFolders();
    EXPECT_TRUE(QFileInfo::exists(folder + "locked/stays.txt"));
    ::chmod(QFile::encodeName(folder + "locked").constData(), 0755);
}

TEST_F(TempFolderTest, RemoveTempFoldersRemovesTheFoldersWithTheirContent)
{
    const QString folder = platform::GetTempFolder(m_base.path());
    WriteFile(folder + "sub/file.html");
    platform::RemoveTempFolders();
    EXPECT_FALSE(QFileInfo::exists(folder));
    // Only the temp folder goes; the base it was made in stays.
    EXPECT_TRUE(QFileInfo(m_base.path()).isDir());
}

TEST_F(TempFolderTest, TempFileNamesAreNewEmptyFilesWithUniqueNames)
{
    const QString folder = platform::GetTempFolder(m_base.path());
    // Each name is Tmp, one to four uppercase hex digits and .tmp.
    const QRegularExpression pattern(QStringLiteral("^Tmp[0-9A-F]{1,4}\\.tmp$"));
    QSet<QString> names;
    for (int i = 0; i < 300; ++i) {
        // Folders with and without the trailing slash alternate, and both must give files directly
        // inside the folder.
        const QString path = platform::GetTempFileName(i % 2 ? folder : folder.chopped(1), QStringLiteral("Tmp"));
        const QFileInfo info(path);
        ASSERT_EQ(info.absolutePath() + "/", folder);
        ASSERT_TRUE(pattern.match(info.fileName()).hasMatch()) << info.fileName().toStdString();
        ASSERT_TRUE(info.isFile());
        EXPECT_EQ(info.size(), 0);
        names.insert(path);
    }
    // All 300 names must differ, because each call creates a new file.
    EXPECT_EQ(names.size(), 300);
}

TEST_F(TempFolderTest, TempFileNameIsEmptyWhenNoFileCanBeMade)
{
    // A missing folder gives an empty name and creates no folder.
    EXPECT_EQ(platform::GetTempFileName(m_base.path() + "/missing", QStringLiteral("Tmp")), QString());
}

} // namespace
