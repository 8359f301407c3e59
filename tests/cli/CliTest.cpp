/*
 * Runs the command-line program through RunCli, which returns the exit status, the printed JSON
 * lines and the error text, and checks what the program prints and returns. Exit status 0 means
 * success. Status 1 means a named file could not be opened or a snapshot is damaged. Status 2
 * means bad usage or an output that would overwrite an input. JsonString is also checked against
 * Qt's JSON writer.
 */
#include "cli/JsonText.h"
#include "tests/cli/CliRun.h"
#include "tests/support/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// Builds the object one scanned file is expected to print. isImm and hasAttachments are fixed at 0
// for these plain test mailboxes, and offsets becomes a JSON array of ints.
QJsonObject Line(const QString& path, bool opened, const QJsonValue& label, int count, const QList<int>& offsets)
{
    QJsonArray table;
    for (const int offset : offsets)
        table << offset;
    return {{"path", path}, {"isImm", 0}, {"hasAttachments", 0}, {"opened", opened}, {"label", label},
            {"count", count}, {"offsets", table}};
}

TEST(JsonString, WritesWhatAJsonDocumentWrites)
{
    // Covers the empty string, non-ASCII letters, quote and backslash, control characters, DEL, a
    // surrogate pair and a lone high surrogate.
    const QString cases[] = {"", "plain text", "Empf\u00e4nger \u20ac", "quote \" and \\", "tab\tline\n\r\x01\x1f",
                             "\x7f", QString::fromUtf16(u"\U0001F600 pair"), QString(QChar(0xD800)) + "lone"};
    for (const QString& text : cases) {
        const QByteArray document = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        // A one-element array serialises as ["..."], so mid(1, size - 2) drops the brackets and
        // leaves just the quoted string. For "a", the document `["a"]` has 5 bytes and mid(1, 3)
        // gives `"a"`.
        EXPECT_EQ(cli::JsonString(text), document.mid(1, document.size() - 2)) << text.toStdString();
    }
}

TEST(OrlandaCli, ScanPrintsOneLinePerFileAndFailsForAMissingOne)
{
    TempFiles files;
    files.WriteFile("inbox", "From a\nx\nFrom b\ny\n");
    const CliRun run = RunCli({"scan", "inbox", "missing"}, files.Folder());
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.lines.size(), 2);
    // There is one more offset than messages, and the last offset equals the file's length: 18
    // bytes here, and 7 for "From c\n" below.
    EXPECT_EQ(run.lines[0], Line(files.Path("inbox"), true, "inbox(2)", 2, {0, 8, 18}));
    // A file that cannot be opened still gets its line, with a null label and no offsets.
    EXPECT_EQ(run.lines[1], Line(files.Path("missing"), false, QJsonValue::Null, 0, {}));
    EXPECT_TRUE(run.err.contains("Processing File: " + files.Path("inbox") + "\n"));
    EXPECT_TRUE(run.err.endsWith("orlanda-cli: a named file could not be opened\n"));

    // The missing file alone caused status 1, because the same scan without it succeeds.
    EXPECT_EQ(RunCli({"scan", "inbox"}, files.Folder()).status, 0);
}

TEST(OrlandaCli, SnapshotSaveAndLoadRoundTripAndADamagedFileFails)
{
    TempFiles files;
    files.WriteFile("inbox", "From a\nx\nFrom b\ny\n");
    files.WriteFile("other", "From c\n");
    ASSERT_EQ(RunCli({"snapshot", "save", "s.ORLANDASNAP", "inbox", "other"}, files.Folder()).status, 0);

    const CliRun loaded = RunCli({"snapshot", "load", "s.ORLANDASNAP"}, files.Folder());
    EXPECT_EQ(loaded.status, 0);
    ASSERT_EQ(loaded.lines.size(), 2);
    EXPECT_EQ(loaded.lines[0], Line(files.Path("inbox"), true, "inbox(2)", 2, {0, 8, 18}));
    EXPECT_EQ(loaded.lines[1], Line(files.Path("other"), true, "other(1)", 1, {0, 7}));

    QFile whole(files.Path("s.ORLANDASNAP"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // Dropping the last three bytes gives a truncated snapshot.
    files.WriteFile("cut.ORLANDASNAP", whole.readAll().chopped(3));
    const CliRun damaged = RunCli({"snapshot", "load", "cut.ORLANDASNAP"}, files.Folder());
    EXPECT_EQ(damaged.status, 1);
    // One line is still printed before the damage is reported.
    EXPECT_EQ(damaged.lines.size(), 1);
    EXPECT_TRUE(damaged.err.endsWith("orlanda-cli: cut.ORLANDASNAP is damaged\n"));

    EXPECT_EQ(RunCli({"snapshot", "load", "absent"}, files.Folder()).status, 1);
}

TEST(OrlandaCli, ExportMsgWritesOneOutlookItemPerEmail)
{
    TempFiles files;
    files.WriteFile("inbox", "From a\nSubject: one\n\nx\nFrom b\nSubject: two\n\ny\n");
    QDir().mkpath(files.Path("out"));
    const CliRun run = RunCli({"export", "--format", "msg", "--out", "out", "inbox"}, files.Folder());
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Each file name is a five-digit number in mail order, followed by the subject.
    EXPECT_EQ(QDir(files.Path("out")).entryList({"*.msg"}, QDir::Files),
        QStringList({"00001 one.msg", "00002 two.msg"}));
}

TEST(OrlandaCli, UsageErrorsExitWithTwo)
{
    TempFiles files;
    // Each list is empty, names an unknown command, lacks a required argument or gives an
    // unsupported format.
    for (const QStringList& args : {QStringList{}, {"bogus"}, {"scan"}, {"snapshot"}, {"snapshot", "save", "out"},
                                    {"snapshot", "load"}, {"export"},
                                    {"export", "--format", "pdf"}}) {
        const CliRun run = RunCli(args, files.Folder());
        EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("orlanda-cli: ")) << args.join(' ').toStdString();
    }
}

// An output that is one of the inputs, by name or through a link, would overwrite a mailbox: refused, untouched.
TEST(OrlandaCli, AnOutputThatIsAnInputIsRefused)
{
    TempFiles files;
    const QByteArray mailbox = "From a\nSubject: s\n\nx\n";
    files.WriteFile("inbox", mailbox);
    // alias is a symlink to inbox, so it reaches the mailbox by a different name.
    ASSERT_TRUE(QFile::link(files.Path("inbox"), files.Path("alias")));
    // The cases name the input directly, through the link, and through the link spelled with "./"
    // among other inputs.
    for (const QStringList& args : {QStringList{"preview", "inbox", "0", "--out", "inbox"},
                                    {"preview", "inbox", "0", "--out", "alias"},
                                    {"snapshot", "save", "inbox", "inbox"},
                                    {"snapshot", "save", "./alias", "other", "inbox"}}) {
        const CliRun run = RunCli(args, files.Folder());
        EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
        QFile kept(files.Path("inbox"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The mailbox is reread after every refused run, so any partial write would show.
        EXPECT_EQ(kept.readAll(), mailbox) << args.join(' ').toStdString();
    }
}

} // namespace
