/*
 * Runs the built command-line program as a child process and checks what it prints. The list
 * command is expected to write one JSON object per email row, and the preview command to copy the
 * preview file to the path after --out while printing the pane's texts as JSON. A file name in
 * Latin-1 bytes, passed through the shell, must still list and must give the same row after a
 * snapshot save and load. Each helper waits for the process to end and splits its standard output
 * on LF, so each line can be compared or parsed alone. Bad arguments, such as a missing mailbox or
 * a row past the end, are expected to end with status 2.
 */
#include "tests/support/TempFiles.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct CliResult {
    int status;
    QList<QByteArray> lines;
};

// Starts the program with the given arguments and waits at most 60 seconds. A run that outlasts
// the limit fails the test through EXPECT_TRUE, but the status and output read so far are still
// returned.
CliResult RunCli(const QStringList& args)
{
    QProcess cli;
    cli.start(QStringLiteral(ORLANDA_CLI), args);
    EXPECT_TRUE(cli.waitForFinished(60000));
    // Splitting on LF leaves an empty last element after the final newline, so lines[0] is the
    // first printed line.
    return {cli.exitCode(), cli.readAllStandardOutput().split('\n')};
}

// Two emails with CR LF line ends. The first folds its Subject over two lines. The second is
// multipart with only a PDF part named r.pdf and no text part, which is why its row reports an
// attachment and its preview has no text to show.
const QByteArray kMailbox = "From a@x Mon Jan  1 10:00:00 2024\r\nTo: t@x\r\nFrom: f@x\r\nSubject: one\r\n two\r\n"
                            "Date: today\r\n\r\nhi\r\n"
                            "\r\nFrom a@x Mon Jan  1 10:00:00 2024\r\nSubject: two\r\nContent-Type: multipart/mixed; "
                            "boundary=b\r\n\r\n--b\r\nContent-Type: application/pdf; name=r.pdf\r\n\r\nx\r\n--b--\r\n";

TEST(OrlandaCli, ListPrintsOneJsonLinePerRow)
{
    TempFiles files;
    const CliResult result = RunCli({QStringLiteral("list"), files.WriteFile(QStringLiteral("in.mbox"), kMailbox)});
    ASSERT_EQ(result.status, 0);
    // The fold's CR LF stays inside the subject and is escaped in the JSON; the second email has
    // no To, From or Date.
    EXPECT_EQ(result.lines[0],
        R"({"row":0,"index":0,"name":"in.mbox","to":"t@x","from":"f@x","subject":"one\r\n two","date":"today","attachment":0})");
    const QJsonObject second = QJsonDocument::fromJson(result.lines[1]).object();
    EXPECT_EQ(second.value(QStringLiteral("subject")).toString(), QStringLiteral("two"));
    EXPECT_EQ(second.value(QStringLiteral("attachment")).toInt(), 1);
    // No mailbox argument: usage error, status 2.
    EXPECT_EQ(RunCli({QStringLiteral("list")}).status, 2);
}

TEST(OrlandaCli, PreviewCopiesThePreviewFileAndPrintsItsTexts)
{
    TempFiles files;
    const QString mailbox = files.WriteFile(QStringLiteral("in.mbox"), kMailbox);
    const QString out = files.Path(QStringLiteral("out.mht"));
    // Row "1" is the second email, the multipart one without a text part.
    const CliResult result = RunCli({QStringLiteral("preview"), mailbox, QStringLiteral("1"), QStringLiteral("--out"), out});
    ASSERT_EQ(result.status, 0);
    // No text part: the forced HTML line replaces the multipart one, so the pane lists no parts.
    EXPECT_EQ(result.lines[0], R"({"subject":"two","from":"","to":"","date":"","attachments":[]})");
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The copy starts with the email's own separator and Subject lines, and its Content-Type line
    // now names text/html.
    EXPECT_TRUE(file.readAll().startsWith("From a@x Mon Jan  1 10:00:00 2024\r\nSubject: two\r\nContent-Type: text/html;"));
    // The mailbox has rows 0 and 1 only, so row 2 is refused with status 2.
    EXPECT_EQ(RunCli({QStringLiteral("preview"), mailbox, QStringLiteral("2"), QStringLiteral("--out"), out}).status, 2);
}

// The shell hands the bytes of a Latin-1 file name to the program as they are.
CliResult RunCliInShell(const QString& folder, const QString& script)
{
    QProcess cli;
    cli.setWorkingDirectory(folder);
    // The program path is passed as the shell's $0, so each script runs exec "$0" and never has to
    // quote the path itself.
    cli.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, QStringLiteral(ORLANDA_CLI)});
    EXPECT_TRUE(cli.waitForFinished(60000));
    return {cli.exitCode(), cli.readAllStandardOutput().split('\n')};
}

TEST(OrlandaCli, MailboxNamedInLatin1OpensListsAndSurvivesASnapshot)
{
    TempFiles files;
    const QString folder = files.Path(QString());
    // Shell text, not a file name: the printf escapes build, inside the shell, the same raw bytes
    // that the next line writes, so Qt never converts the name.
    const QString name = QStringLiteral("\"$(printf 'Gr\\374\\337e.mbox')\"");
    const QByteArray native = QFile::encodeName(folder) + "/Gr\xFC\xDF" "e.mbox";
    // POSIX open takes the byte name as is, which keeps the Latin-1 bytes on disk instead of
    // passing them through Qt's file name encoding.
    const int fd = ::open(native.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, kMailbox.constData(), size_t(kMailbox.size())), kMailbox.size());
    ::close(fd);
    const CliResult listed = RunCliInShell(folder, QStringLiteral("exec \"$0\" list ") + name);
    ASSERT_EQ(listed.status, 0);
    const QJsonObject row = QJsonDocument::fromJson(listed.lines[0]).object();
    // The two non-UTF-8 bytes come back as U+FFFD in the JSON name. The "to" value shows the file
    // was still opened and read.
    EXPECT_EQ(row.value(QStringLiteral("name")).toString(), QStringLiteral(u"Gr\uFFFD\uFFFDe.mbox"));
    EXPECT_EQ(row.value(QStringLiteral("to")).toString(), QStringLiteral("t@x"));

    ASSERT_EQ(RunCliInShell(folder, QStringLiteral("exec \"$0\" snapshot save s.snap ") + name).status, 0);
    // This list reads the snapshot file, not the mailbox, and must print exactly the line the
    // direct listing printed.
    const CliResult loaded = RunCliInShell(folder, QStringLiteral("exec \"$0\" list --snapshot s.snap 1"));
    ASSERT_EQ(loaded.status, 0);
    EXPECT_EQ(loaded.lines[0], listed.lines[0]);
}

} // namespace
