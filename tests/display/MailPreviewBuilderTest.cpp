/*
 * Drives the mail preview through DisplayFixture, which holds a mailbox, the frame, the app and a
 * UI that records each call made on it. Each test adds a mailbox, asks for the preview of one
 * email by its index, and checks the bytes f.Preview returns together with the ordered UI calls.
 * The cases cover the three line-end styles, a zero byte, the blank page shown before the preview,
 * an index past the table, attachment rows for MIME and imm containers, the forced HTML content
 * type, and refusal while the running flag is taken.
 */
#include "display/MailPreviewBuilder.h"
#include "scan/ScannedFileEntry.h"
#include "tests/display/DisplayFixture.h"

#include <gtest/gtest.h>

namespace {

// Every email in these mailboxes starts with this separator line.
const QByteArray kSeparator = "From sender@example.org Mon Jan  1 10:00:00 2024";
// The content-type line the builder puts in place of the message's own when no text type is named.
const QByteArray kHtmlLine = "Content-Type: text/html; charset=\"ISO-8859-1\"";

TEST(MailPreviewBuilder, WritesTheEmailWithoutItsLeadingLineBreak)
{
    const QByteArray second = "Subject: Two\nFrom: b@x\nTo: c@x\nDate: today\n\nline\n";
    // Each pass writes the second email in one line-end style, LF, CR LF or CR, so index 1 is
    // always the email under test.
    for (const QByteArray& eol : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r")}) {
        DisplayFixture f;
        QByteArray email = kSeparator + eol + second;
        email.replace("\n", eol);
        // The first email ends in LF and is followed by eol; the expected preview starts at the
        // second separator, without that leading line end.
        f.AddMailbox(QStringLiteral("in.mbox"), kSeparator + "\nSubject: One\n\nx\n" + eol + email);
        // LF and CR-only files are not rewritten: the summary reads a CR LF copy, the file keeps the bytes.
        EXPECT_EQ(f.Preview(1), email) << eol.toHex().toStdString();
        // The header summary is read from the second email whatever its line ends, in the order
        // subject, from, to, date.
        EXPECT_EQ(f.ui.CallsStartingWith(QStringLiteral("SetPreviewHeaders")),
            QStringList{QStringLiteral("SetPreviewHeaders Two|b@x|c@x|today")});
    }
}

TEST(MailPreviewBuilder, KeepsEveryByteOfAnEmailWithAZeroByte)
{
    DisplayFixture f;
    // The zero byte sits right after the separator, before any line end, so the email must not be
    // cut there.
    const QByteArray email = kSeparator + QByteArray("\0", 1) + "\nSubject: z\n\nend\n";
    f.AddMailbox(QStringLiteral("nul.mbox"), email);
    EXPECT_EQ(f.Preview(0), email);
}

TEST(MailPreviewBuilder, ShowsTheBlankPageThenThePreviewFile)
{
    DisplayFixture f;
    f.AddMailbox(QStringLiteral("in.mbox"), kSeparator + "\nSubject: One\n\nx\n");
    f.Preview(0);
    QStringList calls = f.ui.Calls();
    // Only the calls from the last ClearPreview on are checked, so calls made while setting up do
    // not count.
    calls = calls.mid(calls.lastIndexOf(QStringLiteral("ClearPreview")));
    // Seven calls in order: clear, blank page, show pane 1, repaint, headers, the preview file,
    // repaint again.
    ASSERT_EQ(calls.size(), 7);
    EXPECT_TRUE(calls[1].startsWith(QStringLiteral("NavigatePreview ")) && calls[1].endsWith(QStringLiteral(".html")));
    // An email with only a Subject gives empty From, To and Date fields after the separators.
    EXPECT_EQ(calls.mid(2, 3), (QStringList{QStringLiteral("ShowPane 1"), QStringLiteral("RepaintPreview"),
                                   QStringLiteral("SetPreviewHeaders One|||")}));
    EXPECT_EQ(calls[5], QStringLiteral("NavigatePreview ") + f.frame.m_strPreviewFile);
    EXPECT_EQ(calls[6], QStringLiteral("RepaintPreview"));
}

TEST(MailPreviewBuilder, IndexOutsideTheTableLeavesTheBlankPage)
{
    DisplayFixture f;
    f.AddMailbox(QStringLiteral("in.mbox"), kSeparator + "\nSubject: One\n\nx\n");
    // ListFolder fills the table first, so 7 lies past its single row.
    f.ListFolder();
    ASSERT_TRUE(display::OnShowMailPreview(f.ctx, 7));
    // The thread returns 1 and frees the running flag, and the preview file stays the blank .html
    // page.
    EXPECT_EQ(display::ShowMailPreviewThread(f.ctx), 1);
    EXPECT_FALSE(f.app.g_bProcessRunning.IsRunning());
    EXPECT_TRUE(f.frame.m_strPreviewFile.endsWith(QStringLiteral(".html")));
}

TEST(MailPreviewBuilder, ListsNamedPartsAndLeavesTheEmailUnchanged)
{
    DisplayFixture f;
    const QByteArray email = kSeparator + "\r\nSubject: Parts\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
        "--b\r\nContent-Type: text/plain; name=notes.txt\r\n\r\nhi\r\n"
        "--b\r\nContent-Type: application/pdf; name=\"a.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\nQUJD\r\n"
        "--b\r\nContent-Type: application/msword; name=b.doc\r\n\r\nx\r\n--b--\r\n";
    f.AddMailbox(QStringLiteral("in.mbox"), email);
    // The email bytes come back unchanged, CR LF included, and the rows list the three names in
    // part order.
    EXPECT_EQ(f.Preview(0), email);
    EXPECT_EQ(f.ui.CallsStartingWith(QStringLiteral("AppendAttachmentRows")),
        QStringList{QStringLiteral("AppendAttachmentRows notes.txt|a.pdf|b.doc")});
}

TEST(MailPreviewBuilder, ForcesHtmlWhenNoTextTypeIsNamed)
{
    DisplayFixture f;
    const QByteArray head = kSeparator + "\r\nSubject: Pdf\r\n";
    const QByteArray body = "\r\n\r\n--b\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; "
                            "filename=r.pdf\r\n\r\nx\r\n--b\r\nContent-Type: image/png; name=p.png\r\n\r\ny\r\n--b--\r\n";
    // The multipart type names no text part, only a pdf and a png.
    f.AddMailbox(QStringLiteral("in.mbox"), head + "Content-Type: multipart/mixed; boundary=b" + body);
    // The message's own line is replaced and ends in LF alone; so the parts are no longer split, and the
    // first part's fields read as the message's own: it is named, so its name is the one row.
    EXPECT_EQ(f.Preview(0), head + kHtmlLine + body.mid(1));
    EXPECT_EQ(f.ui.CallsStartingWith(QStringLiteral("AppendAttachmentRows")),
        QStringList{QStringLiteral("AppendAttachmentRows r.pdf")});
}

TEST(MailPreviewBuilder, ImmEmailsKeepTheirBytesAndListMarkerFiles)
{
    DisplayFixture f;
    // Each [%ImFilePath%] marker is followed by a path; a row shows only what follows the last
    // backslash.
    const QByteArray imm = "MIME-Version: 1.0\r\nSubject: Imm\r\nContent-Type: application/x-imm\r\n\r\n"
                           "[%ImFilePath%]--C:\\Mail\\Attachments\\a.pdf\r\n[%ImFilePath%]b.txt\r\n";
    f.AddMailbox(QStringLiteral("box.imm"), imm);
    EXPECT_EQ(f.Preview(0), imm);
    EXPECT_EQ(f.ui.CallsStartingWith(QStringLiteral("AppendAttachmentRows")),
        QStringList{QStringLiteral("AppendAttachmentRows a.pdf|b.txt")});
    // The scanner's imm attachment list stays empty after the preview.
    EXPECT_TRUE(f.frame.m_pCurScanner.load()->m_vecImmAttachments.isEmpty());
}

TEST(MailPreviewBuilder, RefusesWhileAJobRuns)
{
    DisplayFixture f;
    // With the flag already taken, OnShowMailPreview returns false and the busy box is the only UI
    // call.
    ASSERT_TRUE(f.app.g_bProcessRunning.TryAcquire());
    EXPECT_FALSE(display::OnShowMailPreview(f.ctx, 0));
    EXPECT_EQ(f.ui.Calls(), QStringList{QStringLiteral("MessageBox Please stop the running process to continue the process.")});
}

} // namespace
