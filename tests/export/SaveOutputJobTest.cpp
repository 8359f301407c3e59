/*
 * Tests the Save output flow end to end. OnSaveOutput checks the busy flag and the tree selection
 * before asking for options, and SaveOutputThread writes the emails, an index.csv per output
 * folder, progress lines and a final message. Each test drives it through ExportFixture and reads
 * the results from disk and from the calls the recording frame logged.
 */
#include "export/ExportFolderCheck.h"
#include "export/SaveOutputJob.h"
#include "tests/export/ExportFixture.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// extra is spliced in after Date, so it can add MIME headers and parts. The fixed body line
// follows it.
QByteArray Email(const QByteArray& subject, const QByteArray& extra = QByteArray())
{
    return "From: Ann <ann@example.com>\nTo: bob@example.com\nSubject: " + subject
        + "\nDate: Tue, 2 Jan 2024 10:00:00 +0000\n" + extra + "\nbody\n";
}

// The attachment name holds a comma, so its CSV cell must be quoted.
const QByteArray kWithAttachment = Email("with attachment",
    "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"b\"\n\n--b\nContent-Type: text/plain\n\nhi\n"
    "--b\nContent-Type: application/pdf; name=\"report, final.pdf\"\nContent-Transfer-Encoding: base64\n\nAAAA\n--b--\n");

// Answers the way a cancelled dialog does.
std::optional<exports::ExportOptions> Cancelled() { return std::nullopt; }

} // namespace

TEST(SaveOutput, RefusesWhenBusyOrNothingIsCheckedAndLeavesTheFlag)
{
    ExportFixture fixture;
    // Fails the test if OnSaveOutput asks for options in a case it must refuse first.
    auto mustNotAsk = []() -> std::optional<exports::ExportOptions> {
        ADD_FAILURE() << "dialog shown";
        return std::nullopt;
    };
    // Nothing is scanned yet. Next, both tree items are unchecked, and then the flag is held, and
    // each case is refused with its own message before any dialog.
    EXPECT_FALSE(exports::OnSaveOutput(fixture.ctx, mustNotAsk));
    fixture.AddMailbox(QStringLiteral("box.mbox"), Mbox({Email("a")}, "\n"));
    for (const jobs::HTreeItem item : {jobs::HTreeItem(1), jobs::HTreeItem(2)})
        fixture.ui.TreeSetCheck(item, false);
    EXPECT_FALSE(exports::OnSaveOutput(fixture.ctx, mustNotAsk));
    ASSERT_TRUE(fixture.app.g_bProcessRunning.TryAcquire());
    EXPECT_FALSE(exports::OnSaveOutput(fixture.ctx, mustNotAsk));
    EXPECT_EQ(fixture.ui.CallsStartingWith(QStringLiteral("MessageBox ")),
              QStringList({QStringLiteral("MessageBox Please select file to recover data."),
                           QStringLiteral("MessageBox Please select file to recover data."),
                           QStringLiteral("MessageBox Please stop the running process to continue the process.")}));

    fixture.app.g_bProcessRunning.Release();
    fixture.ui.TreeSetCheck(1, true);
    // Cancelling releases the flag and writes nothing.
    EXPECT_FALSE(exports::OnSaveOutput(fixture.ctx, Cancelled));
    EXPECT_FALSE(fixture.app.g_bProcessRunning.IsRunning());
    EXPECT_TRUE(fixture.Files().isEmpty());
}

TEST(SaveOutput, HierarchyWritesAFolderAndAnIndexPerCheckedFile)
{
    ExportFixture fixture;
    fixture.AddMailbox(QStringLiteral("a/inbox.mbox"), Mbox({Email("Hello, \"quoted\" =1+1"), kWithAttachment}, "\n"));
    fixture.AddMailbox(QStringLiteral("b/skipped.mbox"), Mbox({Email("not checked")}, "\n"));
    fixture.AddMailbox(QStringLiteral("c/inbox.mbox"), Mbox({Email("=?UTF-8?B?R3LDvMOfZQ==?=")}, "\r\n"));
    fixture.ui.TreeSetCheck(3, false); // file 2's file item
    fixture.ui.TreeSetCheck(4, false); // and its folder item

    // Two emails in a and one in c make 3. The unchecked mailbox is not written.
    EXPECT_EQ(fixture.Save(exports::ExportFormat::Eml, true), 3);
    EXPECT_FALSE(fixture.app.g_bProcessRunning.IsRunning());
    EXPECT_EQ(fixture.Files(), QStringList({QStringLiteral("inbox.mbox"), QStringLiteral("inbox.mbox (2)")}));

    const QList<QStringList> first = ParseCsv(fixture.outFolder + QStringLiteral("/inbox.mbox/index.csv"));
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first[0], QStringList({QStringLiteral("File"), QStringLiteral("Date"), QStringLiteral("From"),
                                     QStringLiteral("To"), QStringLiteral("Subject"), QStringLiteral("Attachments")}));
    // The comma, the quotes and the = survive a real CSV reader unchanged, and no apostrophe is
    // added, since the subject does not start with =.
    EXPECT_EQ(first[1][4], QStringLiteral("Hello, \"quoted\" =1+1"));
    EXPECT_EQ(first[1][2], QStringLiteral("Ann <ann@example.com>"));
    EXPECT_EQ(first[2][5], QStringLiteral("report, final.pdf"));
    // The first cell of each row names a file actually written in that folder.
    for (const QStringList& row : first.mid(1))
        EXPECT_TRUE(fixture.Files(QStringLiteral("inbox.mbox")).contains(row[0])) << row[0].toStdString();

    const QList<QStringList> second = ParseCsv(fixture.outFolder + QStringLiteral("/inbox.mbox (2)/index.csv"));
    ASSERT_EQ(second.size(), 2);
    // The encoded-word subject is decoded both in the index and in the file name.
    EXPECT_EQ(second[1][4], QStringLiteral("Gr\u00FC\u00DFe"));
    EXPECT_EQ(second[1][0], QStringLiteral("00001 2024-01-02 Gr\u00FC\u00DFe.eml"));

    const QStringList lines = fixture.ui.OutputLines();
    EXPECT_EQ(lines.first(), QStringLiteral("Saving emails of inbox.mbox."));
    // Progress starts with the first mailbox and ends with the total.
    EXPECT_EQ(lines.last(), QStringLiteral("3 emails have been saved to %1.").arg(fixture.outFolder));
    EXPECT_EQ(fixture.ui.CallsStartingWith(QStringLiteral("MessageBox ")).last(), QStringLiteral("MessageBox ") + lines.last());
    EXPECT_EQ(fixture.ui.CallsStartingWith(QStringLiteral("SetCaptionText ")).last(),
              QStringLiteral("SetCaptionText inbox.mbox [1 / 1]"));
}

TEST(SaveOutput, StopEndsTheExportBetweenEmails)
{
    ExportFixture fixture;
    fixture.AddMailbox(QStringLiteral("box.mbox"), Mbox({Email("1"), Email("2"), Email("3")}, "\n"));
    fixture.AddMailbox(QStringLiteral("more.mbox"), Mbox({Email("4")}, "\n"));
    // The recording frame calls onCall for each call it logs. Freeing the flag when progress
    // reaches 1 makes the job stop before the next email.
    fixture.ui.onCall = [&](const QString& call) {
        if (call == QStringLiteral("ProgressPos 1"))
            fixture.app.g_bProcessRunning.Release(); // what a confirmed Stop does
    };
    // Only the first email is written, the index still gets its row, and the second mailbox never
    // starts.
    EXPECT_EQ(fixture.Save(exports::ExportFormat::Eml), 1);
    EXPECT_EQ(fixture.Files().filter(QStringLiteral(".eml")).size(), 1);
    EXPECT_EQ(ParseCsv(fixture.outFolder + QStringLiteral("/index.csv")).size(), 2);
    EXPECT_TRUE(fixture.ui.OutputLines().contains(QStringLiteral("Saving has been stopped.")));
    EXPECT_FALSE(fixture.ui.OutputLines().contains(QStringLiteral("Saving emails of more.mbox.")));
}

TEST(SaveOutput, AnEmailThatCannotBeWrittenIsReportedAndTheExportGoesOn)
{
    ExportFixture fixture;
    fixture.AddMailbox(QStringLiteral("box.mbox"), Mbox({Email("1"), Email("2")}, "\n"));
    // No PDF printer: every email fails on its own.
    EXPECT_EQ(fixture.Save(exports::ExportFormat::Pdf), 0);
    const QStringList lines = fixture.ui.OutputLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Could not save email 1 of box.mbox.")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Could not save email 2 of box.mbox.")));
    // The index.csv is written even though no email was.
    EXPECT_EQ(fixture.Files(), QStringList({QStringLiteral("index.csv")}));
    EXPECT_FALSE(fixture.app.g_bProcessRunning.IsRunning());
}

TEST(SaveOutput, MsgFilesAreOutlookItemsNamedLikeEmlAndNeverOverwritten)
{
    ExportFixture fixture;
    fixture.AddMailbox(QStringLiteral("box.mbox"),
        Mbox({Email("dated"), "From: ann@example.com\nSubject: undated\n\nbody\n"}, "\n"));
    // The second run finds the same names taken, so its files get (2) before .msg.
    EXPECT_EQ(fixture.Save(exports::ExportFormat::Msg), 2);
    EXPECT_EQ(fixture.Save(exports::ExportFormat::Msg), 2);
    // Sorted by name, a space (0x20) sorts before a dot (0x2E), so each (2) name comes before its
    // plain one.
    const QStringList names = {QStringLiteral("00001 2024-01-02 dated (2).msg"), QStringLiteral("00001 2024-01-02 dated.msg"),
        QStringLiteral("00002 undated (2).msg"), QStringLiteral("00002 undated.msg")};
    EXPECT_EQ(fixture.Files().filter(QStringLiteral(".msg")), names);
    for (const QString& name : names)
        EXPECT_TRUE(fixture.Read(name).startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) << name.toStdString();

    // Without a Date header the "From " line's date is the time sent, as an independent reader sees it.
    QProcess convert;
    convert.setWorkingDirectory(fixture.outFolder);
    // msgconvert must be installed. It writes the .eml beside the .msg in the working folder.
    convert.start(QStringLiteral("msgconvert"), {QStringLiteral("00002 undated.msg")});
    ASSERT_TRUE(convert.waitForFinished(60000));
    EXPECT_TRUE(fixture.Read(QStringLiteral("00002 undated.eml")).contains("Date: Mon, 01 Jan 2024 00:00:00 +0000"))
        << fixture.Read(QStringLiteral("00002 undated.eml")).toStdString();
}

TEST(SaveOutput, FolderCheck)
{
    ExportFixture fixture;
    // An empty, usable folder passes with an empty message, and the check leaves nothing in it,
    // hidden files included.
    EXPECT_EQ(exports::ExportFolderProblem(fixture.outFolder), QString());
    EXPECT_TRUE(QDir(fixture.outFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    // An empty path, a missing folder, a regular file and a folder under /proc each give a
    // message.
    EXPECT_FALSE(exports::ExportFolderProblem(QString()).isEmpty());
    EXPECT_FALSE(exports::ExportFolderProblem(fixture.outFolder + QStringLiteral("/missing")).isEmpty());
    EXPECT_FALSE(exports::ExportFolderProblem(fixture.files.WriteFile(QStringLiteral("plain"), "x")).isEmpty());
    EXPECT_FALSE(exports::ExportFolderProblem(QStringLiteral("/proc/self")).isEmpty());
}
