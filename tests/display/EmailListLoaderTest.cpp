/*
 * Drives the email list loader through DisplayFixture on mailboxes built in memory, then checks
 * the rows, captions, status lines and recorded frame calls it leaves behind. The cases cover LF,
 * CR LF and CR-only files and their mixes, and file order across thousands of emails. They also
 * cover progress and caption updates, empty and stopped runs, and refusal while another job holds
 * the running flag. Further cases check emptying or refusing the temp folder, the 64 KB cap on
 * header values, .imm containers, and how attachments are detected from part headers.
 */
#include "display/EmailListLoader.h"
#include "display/MailPreviewBuilder.h"
#include "scan/ScannedFileEntry.h"
#include "tests/display/DisplayFixture.h"

#include "platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The first email has plain headers. The second gives Subject and To as encoded words in two
// different charsets, which the rows must show decoded, and it has no Date.
const QStringList kTwoEmails = {
    QStringLiteral("To: Ann <ann@x>\nFrom: Bob <bob@x>\nSubject: Hello\nDate: Mon, 1 Jan 2024 10:00:00 +0000\n\nHi\n"),
    QStringLiteral("From: Cy\nSubject: =?UTF-8?B?R3LDvMOfZQ==?=\nTo: =?ISO-8859-1?Q?J=F6rg?=\n\nBody\n"),
};

TEST(EmailListLoader, ListsMailboxesWithEveryKindOfLineEnd)
{
    // Each line end gets a fresh fixture, so no state carries from one run to the next.
    for (const QByteArray& eol : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r")}) {
        DisplayFixture f;
        f.AddMailbox(QStringLiteral("inbox.mbox"), Mbox(kTwoEmails, eol));
        EXPECT_EQ(f.ListFolder(), 1);
        const std::vector<display::EmailRow> rows = f.ui.Rows();
        // The hex of the line end labels a failure, so it is clear which of the three broke.
        ASSERT_EQ(rows.size(), 2u) << eol.toHex().toStdString();
        EXPECT_EQ(rows[0].strName, QStringLiteral("inbox.mbox"));
        EXPECT_EQ(rows[0].strTo, QStringLiteral("Ann <ann@x>"));
        EXPECT_EQ(rows[0].strFrom, QStringLiteral("Bob <bob@x>"));
        EXPECT_EQ(rows[0].strSubject, QStringLiteral("Hello"));
        EXPECT_EQ(rows[0].strDate, QStringLiteral("Mon, 1 Jan 2024 10:00:00 +0000"));
        EXPECT_EQ(rows[1].strSubject, QStringLiteral(u"Grüße"));
        EXPECT_EQ(rows[1].strTo, QStringLiteral(u"Jörg"));
        // nItemData is the email's position in the mailbox, so the second email gets 1.
        EXPECT_EQ(rows[1].nItemData, 1);
        EXPECT_FALSE(f.app.g_bProcessRunning.IsRunning());
    }
}

// Enough emails for the list workers to reuse their slots many times; every seventh is large, so later
// emails finish before earlier ones.
TEST(EmailListLoader, RowsOfManyEmailsComeInFileOrder)
{
    DisplayFixture f;
    QStringList emails;
    // 3000 emails whose subject is their index. Emails 0, 7, 14 and so on carry a 100000-character
    // body.
    for (int i = 0; i < 3000; ++i)
        emails.append(QStringLiteral("Subject: %1\n\n%2\n").arg(i).arg(i % 7 == 0 ? QString(100000, u'x') : QString()));
    f.AddMailbox(QStringLiteral("many.mbox"), Mbox(emails, "\n"));
    EXPECT_EQ(f.ListFolder(), 1);
    const std::vector<display::EmailRow> rows = f.ui.Rows();
    ASSERT_EQ(rows.size(), 3000u);
    for (int i = 0; i < 3000; ++i) {
        // ASSERT stops at the first misplaced row instead of reporting thousands of failures.
        ASSERT_EQ(rows[size_t(i)].nItemData, i);
        ASSERT_EQ(rows[size_t(i)].strSubject, QString::number(i));
    }
    // Once listing ends, the caption shows the name and the total count without a slash.
    EXPECT_EQ(f.Captions().last(), QStringLiteral("many.mbox [3000]"));
}

TEST(EmailListLoader, ShowsStatusLinesCaptionsAndTheClosingBox)
{
    DisplayFixture f;
    QStringList emails;
    for (int i = 0; i < 5; ++i)
        emails.append(QStringLiteral("Subject: %1\n\nx\n").arg(i));
    f.AddMailbox(QStringLiteral("five.mbox"), Mbox(emails, "\n"));
    f.ListFolder();
    EXPECT_EQ(f.ui.OutputLines(),
        (QStringList{QStringLiteral("Please wait while five.mbox folder is scanning...."),
            QStringLiteral("Displaying email items."), QStringLiteral("Click on emails items to see preview.")}));
    // The first row goes at once, the rest in one batch.
    EXPECT_EQ(f.Captions(),
        (QStringList{QStringLiteral("five.mbox"), QStringLiteral("five.mbox [0 / 5]"), QStringLiteral("five.mbox [4 / 5]"),
            QStringLiteral("five.mbox [5]")}));
    const QStringList calls = f.ui.Calls();
    // The progress range runs from 0 to the email count, and the list is scrolled to the last row,
    // index 4.
    EXPECT_TRUE(calls.contains(QStringLiteral("ProgressRange 0 5")));
    EXPECT_TRUE(calls.contains(QStringLiteral("ListEnsureVisible 4")));
    // Hiding the progress bar is the very last frame call.
    EXPECT_EQ(calls.last(), QStringLiteral("ShowProgressBar 0"));
    EXPECT_EQ(f.ui.CallsStartingWith(QStringLiteral("MessageBox ")),
        QStringList{QStringLiteral("MessageBox Click on emails items to see preview.")});
    EXPECT_EQ(f.ui.CallsStartingWith(QStringLiteral("NavigatePreview ")).size(), 1);
    // The single navigation goes to a blank .html page, not to an email preview.
    EXPECT_TRUE(f.frame.m_strPreviewFile.endsWith(QStringLiteral(".html")));
}

TEST(EmailListLoader, EmptyMailboxEndsWithoutRowsOrBox)
{
    DisplayFixture f;
    // A zero-byte mailbox file.
    f.AddMailbox(QStringLiteral("empty.mbox"), QByteArray());
    EXPECT_EQ(f.ListFolder(), 1);
    EXPECT_TRUE(f.ui.Rows().empty());
    EXPECT_TRUE(f.ui.CallsStartingWith(QStringLiteral("MessageBox")).isEmpty());
    // Even with nothing to list, the bar is shown and then hidden again.
    EXPECT_EQ(f.ui.CallsStartingWith(QStringLiteral("ShowProgressBar")),
        (QStringList{QStringLiteral("ShowProgressBar 1"), QStringLiteral("ShowProgressBar 0")}));
}

TEST(EmailListLoader, StopKeepsTheRowsAddedSoFar)
{
    DisplayFixture f;
    QStringList emails;
    for (int i = 0; i < 50; ++i)
        emails.append(QStringLiteral("Subject: %1\n\nx\n").arg(i));
    f.AddMailbox(QStringLiteral("big.mbox"), Mbox(emails, "\n"));
    // Releasing the running flag on the first row append acts as the user's stop. Only that first
    // row, which is sent alone, stays; the caption counts it, and the closing box still appears.
    f.ui.onCall = [&f](const QString& call) {
        if (call.startsWith(QStringLiteral("ListAppendRows")))
            f.app.g_bProcessRunning.Release();
    };
    EXPECT_EQ(f.ListFolder(), 1);
    EXPECT_EQ(f.ui.Rows().size(), 1u);
    EXPECT_EQ(f.Captions().last(), QStringLiteral("big.mbox [1]"));
    EXPECT_EQ(f.ui.CallsStartingWith(QStringLiteral("MessageBox ")).size(), 1);
}

TEST(EmailListLoader, RefusesWhileAJobRunsAndIgnoresFileItems)
{
    DisplayFixture f;
    f.AddMailbox(QStringLiteral("inbox.mbox"), Mbox(kTwoEmails, "\n"));
    // Holds the flag as though another job were running.
    ASSERT_TRUE(f.app.g_bProcessRunning.TryAcquire());
    EXPECT_FALSE(display::OnShowFolderMails(f.ctx, f.folderItem));
    // The refused handler reselects the item and then shows the stop message, in that order, as
    // its last two calls.
    EXPECT_EQ(f.ui.Calls().mid(f.ui.Calls().size() - 2),
        (QStringList{QStringLiteral("TreeReselectItem %1").arg(f.folderItem),
            QStringLiteral("MessageBox Please stop the running process to continue the process.")}));

    f.app.g_bProcessRunning.Release();
    // The folder item's parent is the file item. The handler accepts it, but the worker returns 0,
    // releases the flag and never clears the list.
    const jobs::HTreeItem fileItem = f.ui.TreeGetParent(f.folderItem);
    ASSERT_TRUE(display::OnShowFolderMails(f.ctx, fileItem));
    EXPECT_EQ(display::ShowFolderMailsThread(f.ctx), 0);
    EXPECT_FALSE(f.app.g_bProcessRunning.IsRunning());
    EXPECT_TRUE(f.ui.CallsStartingWith(QStringLiteral("ListDeleteAll")).isEmpty());
}

TEST(EmailListLoader, EmptiesTheTempFolderBeforeListing)
{
    DisplayFixture f;
    f.AddMailbox(QStringLiteral("inbox.mbox"), Mbox(kTwoEmails, "\n"));
    // The returned path ends in a separator, hence the plain concatenation here and chopped(1)
    // further down.
    const QString temp = platform::GetTempFolder(f.app.m_strTempPath);
    // Leftovers from an earlier run: a subfolder and an old .mht file.
    QDir().mkpath(temp + QStringLiteral("old"));
    QFile old(temp + QStringLiteral("Tmp1.mht"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    f.ListFolder();
    // Only the new blank page is left: no scratch files stay behind.
    const QStringList left = QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left[0].endsWith(QStringLiteral(".html")));
}

// A private folder swapped for a link to someone's files: nothing there is touched, the log says why and the
// list and preview jobs go on without preview files.
TEST(EmailListLoader, ARefusedTempFolderIsLeftAloneAndTheJobsGoOn)
{
    DisplayFixture f;
    f.AddMailbox(QStringLiteral("inbox.mbox"), Mbox(kTwoEmails, "\n"));
    const QString temp = platform::GetTempFolder(f.app.m_strTempPath);
    const QString outside = f.files.Folder() + QStringLiteral("/outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    QFile kept(outside + QStringLiteral("/keep.txt"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly) && kept.write("precious") == 8);
    kept.close();
    ASSERT_TRUE(QDir(temp).removeRecursively());
    // The temp folder is replaced by a symbolic link to a folder outside it that holds keep.txt
    // with 8 bytes.
    ASSERT_TRUE(QFile::link(outside, temp.chopped(1)));

    EXPECT_EQ(f.ListFolder(), 1);
    EXPECT_EQ(f.ui.Rows().size(), 2u);
    ASSERT_TRUE(display::OnShowMailPreview(f.ctx, 0));
    EXPECT_EQ(display::ShowMailPreviewThread(f.ctx), 1);
    // No preview file is made, yet the worker still returns 1 and releases the flag.
    EXPECT_EQ(f.frame.m_strPreviewFile, QString());
    EXPECT_FALSE(f.app.g_bProcessRunning.IsRunning());
    EXPECT_TRUE(f.ui.OutputLines().last().contains(QStringLiteral("previews are off")));
    // The linked folder still holds only keep.txt, with its bytes unchanged.
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"keep.txt"});
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "precious");
}

// A hostile header (one long line, or thousands of folded ones) costs a row 64 KB and an ellipsis, however
// long it is; the preview still shows all of it.
TEST(EmailListLoader, RowsKeepAtMost64KOfAHeaderValue)
{
    DisplayFixture f;
    // 3 << 20 gives a subject of 3,145,728 characters on a single line.
    const QString longSubject(3 << 20, u's');
    QString foldedTo = QStringLiteral("t");
    // A "t" followed by 3000 folded lines of 1000 characters each.
    for (int i = 0; i < 3000; ++i)
        foldedTo += QStringLiteral("\n ") + QString(1000, u't');
    f.AddMailbox(QStringLiteral("inbox.mbox"),
        Mbox({QStringLiteral("Subject: ") + longSubject + QStringLiteral("\nTo: ") + foldedTo
                 + QStringLiteral("\nFrom: short\n\nbody\n")},
            "\n"));
    EXPECT_EQ(f.ListFolder(), 1);
    const std::vector<display::EmailRow> rows = f.ui.Rows();
    ASSERT_EQ(rows.size(), 1u);
    // Cut to 65536 characters, followed by one U+2026 ellipsis.
    EXPECT_EQ(rows[0].strSubject, QString(64 * 1024, u's') + QChar(0x2026));
    // The folded value is cut the same way: 65536 characters plus the ellipsis.
    EXPECT_EQ(rows[0].strTo.size(), 64 * 1024 + 1);
    EXPECT_TRUE(rows[0].strTo.endsWith(QChar(0x2026)));
    EXPECT_EQ(rows[0].strFrom, QStringLiteral("short"));

    f.Preview(0);
    const QStringList headers = f.ui.CallsStartingWith(QStringLiteral("SetPreviewHeaders"));
    ASSERT_FALSE(headers.isEmpty());
    // The preview pane gets the whole subject, not the cut one.
    EXPECT_TRUE(headers.last().contains(longSubject));
}

TEST(EmailListLoader, ImmEmailsTakeRawLinesAndMarkerAttachments)
{
    DisplayFixture f;
    // Two emails in the .imm form. The first has no From header, but its body has a "From:" line
    // and two [%ImFilePath%] marker lines. The second has a plain header and a plain body.
    const QByteArray imm =
        "MIME-Version: 1.0\r\nSubject: First\r\n\r\nFrom: raw sender\r\n[%ImFilePath%]C:\\a\\one.pdf\r\n"
        "[%ImFilePath%]C:\\a\\two.doc\r\n"
        "\nMIME-Version: 1.0\r\nSubject: Second\r\nTo: t@x\r\nFrom: f@x\r\n\r\nplain\r\n";
    f.AddMailbox(QStringLiteral("box.imm"), imm);
    f.ListFolder();
    const std::vector<display::EmailRow> rows = f.ui.Rows();
    ASSERT_EQ(rows.size(), 2u);
    // The From value is taken verbatim from the body line, keeping the leading space and the
    // trailing CR.
    EXPECT_EQ(rows[0].strFrom, QStringLiteral(" raw sender\r"));
    EXPECT_EQ(rows[0].strSubject, QStringLiteral("First"));
    EXPECT_TRUE(rows[0].bHasAttachment);
    EXPECT_EQ(rows[1].strFrom, QStringLiteral("f@x"));
    EXPECT_FALSE(rows[1].bHasAttachment);
    EXPECT_TRUE(f.frame.m_bCurIsImm);
    // The marker paths collected while listing are empty again when the job ends.
    EXPECT_TRUE(f.frame.m_pCurScanner.load()->m_vecImmAttachments.isEmpty());
}

TEST(EmailListLoader, MarksAttachmentsFromNamesAndDisposition)
{
    DisplayFixture f;
    const QString multipart = QStringLiteral(
        "Subject: %1\nContent-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\nx\n--b\n%2\n\n"
        "QUJD\n--b--\n");
    // Three ways to mark the second part: a name in Content-Type, a filename in
    // Content-Disposition, or a bare "attachment" disposition with no name at all. Each one must
    // set the flag.
    f.AddMailbox(QStringLiteral("parts.mbox"),
        Mbox({multipart.arg(QStringLiteral("named"),
                  QStringLiteral("Content-Type: application/pdf; name=\"r.pdf\"\nContent-Transfer-Encoding: base64")),
                 multipart.arg(QStringLiteral("filename"),
                     QStringLiteral("Content-Type: application/pdf\nContent-Disposition: attachment; filename=r.pdf")),
                 multipart.arg(QStringLiteral("unnamed"),
                     QStringLiteral("Content-Type: application/pdf\nContent-Disposition: attachment"))},
            "\n"));
    f.ListFolder();
    const std::vector<display::EmailRow> rows = f.ui.Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].bHasAttachment);
    EXPECT_TRUE(rows[1].bHasAttachment);
    EXPECT_TRUE(rows[2].bHasAttachment);
}

// Several exporters end the separator line with LF and the email with CR LF; some emails end their header
// lines with LF and a body line with CR LF.
TEST(EmailListLoader, ReadsTheFirstHeaderWhateverTheMixOfLineEnds)
{
    DisplayFixture f;
    const QByteArray email = "To: Ann <ann@x>\r\nFrom: Bob <bob@x>\r\nSubject: Hi\r\n\r\nbody\r\n";
    const QByteArray separator = "From a@x Mon Jan  1 10:00:00 2024\n";
    // Every separator ends in LF. The first two emails use CR LF throughout and are followed by a
    // CR LF gap; the third has LF header lines and a CR LF body line.
    f.AddMailbox(QStringLiteral("mixed.mbox"), separator + email + "\r\n" + separator + email + "\r\n" + separator
                                                  + "To: Ann <ann@x>\nFrom: Bob <bob@x>\n\nbody\r\n");
    f.ListFolder();
    const std::vector<display::EmailRow> rows = f.ui.Rows();
    ASSERT_EQ(rows.size(), 3u);
    for (const display::EmailRow& row : rows) {
        EXPECT_EQ(row.strTo, QStringLiteral("Ann <ann@x>"));
        EXPECT_EQ(row.strFrom, QStringLiteral("Bob <bob@x>"));
    }
    f.Preview(1);
    // The preview header fields are joined by '|' as subject, from, to and date; the date is empty
    // here.
    EXPECT_TRUE(f.ui.Calls().contains(QStringLiteral("SetPreviewHeaders Hi|Bob <bob@x>|Ann <ann@x>|")));
}

TEST(EmailListLoader, FoldedHeadersKeepTheirLineBreak)
{
    DisplayFixture f;
    f.AddMailbox(QStringLiteral("fold.mbox"), Mbox({QStringLiteral("Subject: one\n two\n\nx\n")}, "\n"));
    f.ListFolder();
    ASSERT_EQ(f.ui.Rows().size(), 1u);
    // A fold read from an LF file is shown with CR LF before the continuation line.
    EXPECT_EQ(f.ui.Rows()[0].strSubject, QStringLiteral("one\r\n two"));
}

} // namespace
