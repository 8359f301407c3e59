/*
 * Tests attachment export at two levels: EmailAttachmentFiles lists one email's attachments and
 * writes a chosen one to disk, and the Attachments format of the Save job writes every checked
 * mailbox's attachments into a folder with a CSV table. Each test builds scanned mailboxes through
 * ExportFixture, runs the code, then reads back file names, bytes and table rows. The inputs carry
 * hostile and colliding names, so the expected names show how the export makes them safe and
 * unique.
 */
#include "export/EmailAttachmentFiles.h"
#include "export/SaveOutputJob.h"
#include "tests/export/ExportFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Builds one base64 MIME part under boundary b. The headers must not end in a newline, because the
// transfer-encoding header is joined after a single break, and the blank line before the body
// comes from here.
QByteArray Part(const QByteArray& headers, const QByteArray& base64)
{
    return "--b\n" + headers + "\nContent-Transfer-Encoding: base64\n\n" + base64 + "\n";
}

// Hostile and colliding names: a path out of the folder, a name twice, the table's own name, a name only in
// Content-Disposition, and a name of path separators only.
const QByteArray kAttachments = "From: Ann <ann@example.com>\nTo: bob@example.com\nSubject: files, \"all\"\n"
    "Date: Tue, 2 Jan 2024 10:00:00 +0000\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"b\"\n\n"
    "--b\nContent-Type: text/plain\n\nsee attached\n"
    + Part("Content-Type: application/pdf; name=\"../../../evil.pdf\"", "JVBERi0xLjQ=")     // %PDF-1.4
    + Part("Content-Type: application/octet-stream; name=\"report.bin\"", "AAEC")         // 00 01 02
    + Part("Content-Type: application/octet-stream; name=\"report.bin\"", "AwQF")         // 03 04 05
    + Part("Content-Type: application/vnd.ms-excel; name=\"attachments.csv\"", "YSxiDQo=")
    + Part("Content-Type: image/png\nContent-Disposition: attachment; filename=\"dot.png\"", "iVBORw==")
    + Part("Content-Type: application/zip; name=\"/////\"", "UEsFBg==") + "--b--\n";

// An email with no MIME structure, so it has zero attachments wherever it sits in a mailbox.
const QByteArray kPlain = "From: Cy <cy@example.com>\nSubject: nothing attached\n\nbody\n";

// Lowercase hex, since QByteArray::toHex writes lowercase, which is the form the table's SHA-256
// column is compared against.
QString Sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

TEST(EmailAttachmentFiles, NamedInTheOrderOfThePreviewRowsAndWrittenFromTheMailbox)
{
    ExportFixture fixture;
    // The mailbox holds two emails with CRLF line ends. front() is the mailbox just added, and
    // Load takes an email index counted from 0.
    fixture.AddMailbox(QStringLiteral("inbox.mbox"), Mbox({kAttachments, kPlain}, "\r\n"));
    const ScannedFileEntry& entry = fixture.frame.m_vecScannedFiles.front();
    exports::EmailAttachmentFiles files;
    ASSERT_TRUE(files.Load(entry, 0));
    ASSERT_EQ(files.Count(), 6u);
    // The names come in part order, including the one given only in Content-Disposition. Name
    // returns them as the headers give them, so path and slash names are not made safe at this
    // level.
    const QStringList names = {"../../../evil.pdf", "report.bin", "report.bin", "attachments.csv", "dot.png", "/////"};
    for (size_t i = 0; i < files.Count(); ++i)
        EXPECT_EQ(files.Name(i), names[static_cast<qsizetype>(i)]);
    // Head returns the leading bytes of the decoded attachment, here the first four of the PDF
    // part.
    EXPECT_EQ(files.Head(0, 4), QByteArray("%PDF"));
    const QString target = fixture.files.Path(QStringLiteral("third.bin"));
    // Index 2 is the second report.bin. Its bytes show that the duplicate name does not send
    // WriteTo to the first one.
    ASSERT_TRUE(files.WriteTo(target, 2));
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("\x03\x04\x05", 3));
    // Index 6 is one past the last attachment, so WriteTo fails instead of writing.
    EXPECT_FALSE(files.WriteTo(target, 6));
    // Reloading the same object with email 1, the plain one, gives a count of 0, so Load replaces
    // the earlier list.
    ASSERT_TRUE(files.Load(entry, 1));
    EXPECT_EQ(files.Count(), 0u);
}

TEST(SaveAttachments, FolderPerMailboxWithATableAndEveryNameKeptInside)
{
    ExportFixture fixture;
    // Both sources share the file name inbox.mbox and use different line ends. In mailbox a, the
    // attachment email is the second.
    fixture.AddMailbox(QStringLiteral("a/inbox.mbox"), Mbox({kPlain, kAttachments}, "\n"));
    fixture.AddMailbox(QStringLiteral("b/inbox.mbox"), Mbox({kAttachments}, "\r\n"));

    // Six attachments in each of two mailboxes give 12, and the busy flag is free again once the
    // worker returns.
    EXPECT_EQ(fixture.Save(exports::ExportFormat::Attachments), 12);
    EXPECT_FALSE(fixture.app.g_bProcessRunning.IsRunning());
    EXPECT_EQ(fixture.Files(), QStringList({"inbox.mbox", "inbox.mbox (2)"}));
    // Each slash becomes an underscore and no name starts with a dot. The second report.bin, and
    // the attachment named like the table, get (2) before the extension, while the table keeps
    // attachments.csv.
    QStringList expectedFiles = {"_.._.._evil.pdf", "_____", "attachments.csv", "attachments (2).csv", "dot.png",
        "report (2).bin", "report.bin"};
    expectedFiles.sort();
    for (const QString folder : {"inbox.mbox", "inbox.mbox (2)"}) {
        QStringList files = fixture.Files(folder);
        files.sort();
        EXPECT_EQ(files, expectedFiles);
    }
    // Walks every file under the temporary root. Each must lie in an inbox.mbox output folder or
    // be one of the two source mailboxes, so no name led a write elsewhere.
    for (QDirIterator it(fixture.files.Path(QString()), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        EXPECT_TRUE(path.startsWith(fixture.outFolder + "/inbox.mbox") || path.endsWith("/inbox.mbox"))
            << path.toStdString();
    }
    EXPECT_EQ(fixture.Read("inbox.mbox/report (2).bin"), QByteArray("\x03\x04\x05", 3));

    // Seven rows are one header plus six attachments. The email index counts from 1, so the
    // attachment email, second in mailbox a, shows 2, and first in mailbox b, it shows 1.
    const QList<QStringList> rows = ParseCsv(fixture.outFolder + "/inbox.mbox/attachments.csv");
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[0], QStringList({"Mailbox", "E-mail index", "Date", "From", "Subject", "File name", "Size",
                           "SHA-256"}));
    // Size is the decoded length: %PDF-1.4 is 8 bytes. The quotes in the subject come back whole
    // through the CSV reader.
    EXPECT_EQ(rows[1], QStringList({"inbox.mbox", "2", "Tue, 2 Jan 2024 10:00:00 +0000", "Ann <ann@example.com>",
                           "files, \"all\"", "_.._.._evil.pdf", "8", Sha256("%PDF-1.4")}));
    EXPECT_EQ(rows[3][5], QStringLiteral("report (2).bin"));
    EXPECT_EQ(rows[3][7], Sha256(QByteArray("\x03\x04\x05", 3)));
    EXPECT_EQ(rows[4][5], QStringLiteral("attachments (2).csv"));
    EXPECT_EQ(ParseCsv(fixture.outFolder + "/inbox.mbox (2)/attachments.csv")[1][1], QStringLiteral("1"));
    // The last message box gives the total over both mailboxes and names the output folder.
    EXPECT_EQ(fixture.ui.CallsStartingWith("MessageBox ").last(),
        "MessageBox 12 attachments have been saved to " + fixture.outFolder + ".");
}

// An .imm container keeps its attachments as files in the Attachments folder beside it, named by markers.
// Only a plain file there is taken: not a missing one, a link out of the folder, nor a name that leaves it.
TEST(SaveAttachments, ImmContainerTakesThePlainFilesItsMarkersName)
{
    ExportFixture fixture;
    fixture.files.WriteFile(QStringLiteral("box/Attachments/contract.pdf"), "%PDF-1.4");
    const QString secret = fixture.files.WriteFile(QStringLiteral("secret.txt"), "secret");
    // A symbolic link in the Attachments folder that points to a file outside it. symlink returns
    // 0 on success.
    ASSERT_EQ(::symlink(secret.toUtf8().constData(),
                  fixture.files.Path(QStringLiteral("box/Attachments/link.txt")).toUtf8().constData()), 0);
    // The From line follows the blank line, so it is body text. The refused names below show that
    // each marker's name is what follows its last backslash.
    fixture.AddMailbox(QStringLiteral("box/mail.imm"),
        "MIME-Version: 1.0\r\nSubject: contract\r\n\r\nFrom: Frank <frank@example.com>\r\nsee attached\r\n"
        "[%ImFilePath%]C:\\Users\\frank\\contract.pdf\r\n"
        "[%ImFilePath%]--C:\\Users\\frank\\missing.txt\r\n"
        "[%ImFilePath%]C:\\Users\\frank\\link.txt\r\n"
        "[%ImFilePath%]C:\\Users\\frank\\..\r\n"
        "[%ImFilePath%]C:\\Users\\frank\\../../secret.txt\r\n");

    // Only contract.pdf is saved, so Save returns 1.
    EXPECT_EQ(fixture.Save(exports::ExportFormat::Attachments), 1);
    EXPECT_EQ(fixture.Files(QStringLiteral("mail.imm")), QStringList({"attachments.csv", "contract.pdf"}));
    EXPECT_EQ(fixture.Read(QStringLiteral("mail.imm/contract.pdf")), QByteArray("%PDF-1.4"));
    const QList<QStringList> rows = ParseCsv(fixture.outFolder + "/mail.imm/attachments.csv");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1][3].trimmed(), QStringLiteral("Frank <frank@example.com>")); // a raw line, as the list takes it
    EXPECT_EQ(rows[1][5], QStringLiteral("contract.pdf"));
    EXPECT_EQ(rows[1][7], Sha256("%PDF-1.4"));
    QStringList refused;
    // Takes the fifth space-separated word of each refusal line, which is the attachment name, in
    // marker order.
    for (const QString& line : fixture.ui.OutputLines()) {
        if (line.startsWith(QStringLiteral("Could not save attachment ")))
            refused << line.section(u' ', 4, 4);
    }
    // The missing file, the link, the parent name and the relative path out of the folder are each
    // refused by name.
    EXPECT_EQ(refused, QStringList({"missing.txt", "link.txt", "..", "../../secret.txt"}));
}
