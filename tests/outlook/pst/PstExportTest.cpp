/*
 * Exports mbox fixtures to .pst through the Save job and checks each result three ways:
 * CheckPstStructure for the layout on disk, then pffexport and readpst for what a reader recovers.
 * Cases lists each source e-mail with the subject, a line of plain body and the attachment hashes
 * that must come back. Read-back e-mails are matched to cases by subject. The tests cover e-mail
 * content, file and folder naming across layouts, and what a stopped or failing write leaves
 * behind.
 */
#include "export/SaveOutputJob.h"
#include "tests/export/ExportFixture.h"
#include "tests/outlook/pst/PstChecker.h"
#include "tests/outlook/pst/PstReaders.h"

#include <QCryptographicHash>
#include <QDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

namespace {

QString Sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Bytes of the inline image attachment; only their SHA-256 is compared after reading back.
const QByteArray kPng = QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
const QByteArray kText = "one\ntwo\n";
// Non-ASCII attachment content whose hash must come back unchanged.
const QByteArray kLatin = "caf\xE9 au lait";

// Shared headers for every case; an empty date leaves out the Date header, which the No date case
// relies on. The block ends without a blank line, so each case appends its own Content-Type or a
// bare newline before the body.
QByteArray Head(const QByteArray& subject, const QByteArray& date = "Tue, 2 Jan 2024 10:00:00 +0000")
{
    return "From: Ann <ann@example.com>\nTo: Bob <bob@example.com>\nCc: carol@example.com\nSubject: " + subject
        + (date.isEmpty() ? QByteArray() : "\nDate: " + date) + "\nMIME-Version: 1.0\n";
}

// One source e-mail and what must come back: the decoded subject, a substring of the plain body
// (an empty one matches anything), and the attachments as file name to SHA-256 hex.
struct Case {
    QByteArray email;
    QString subject;
    QString body; // a line the plain body holds
    std::map<QString, QString> attachments;
};

// Each case covers one path: plain text, an inline image in multipart/related,
// multipart/alternative, encoded-word subject and file names in UTF-8 and ISO-8859-1, an attached
// message/rfc822, a missing Date, and raw 8-bit header bytes.
std::vector<Case> Cases()
{
    return {
        {Head("Plain") + "Content-Type: text/plain; charset=utf-8\n\nHello plain\n", "Plain", "Hello plain", {}},
        {Head("Inline image") + "Content-Type: multipart/related; boundary=r\n\n--r\nContent-Type: text/html\n\n"
             "<p>See <img src=\"cid:logo@x\"></p>\n--r\nContent-Type: image/png; name=logo.png\nContent-ID: <logo@x>\n"
             "Content-Transfer-Encoding: base64\n\n" + kPng.toBase64() + "\n--r--\n",
         "Inline image", "", {{"logo.png", Sha256(kPng)}}},
        {Head("Alternative") + "Content-Type: multipart/alternative; boundary=a\n\n--a\nContent-Type: text/plain\n\n"
             "Alt plain\n--a\nContent-Type: text/html\n\n<b>Alt html</b>\n--a--\n",
         "Alternative", "Alt plain", {}},
        {Head("=?UTF-8?Q?Anh=C3=A4nge?=") + "Content-Type: multipart/mixed; boundary=m\n\n--m\nContent-Type: text/plain\n\n"
             "See files\n--m\nContent-Type: application/octet-stream\nContent-Disposition: attachment; filename=\"=?UTF-8?B?Z3LDvMOfZS50eHQ=?=\"\n"
             "Content-Transfer-Encoding: base64\n\n" + kText.toBase64() + "\n--m\nContent-Type: application/octet-stream; name=\"=?ISO-8859-1?Q?f=E9e.bin?=\"\n"
             "Content-Transfer-Encoding: base64\n\n" + kLatin.toBase64() + "\n--m--\n",
         QString::fromUtf8("Anh\xC3\xA4nge"), "See files",
         {{QString::fromUtf8("gr\xC3\xBC\xC3\x9F" "e.txt"), Sha256(kText)}, {QString::fromUtf8("f\xC3\xA9" "e.bin"), Sha256(kLatin)}}},
        {Head("Forward") + "Content-Type: multipart/mixed; boundary=f\n\n--f\nContent-Type: text/plain\n\nForwarded below\n"
             "--f\nContent-Type: message/rfc822\n\n" + Head("Inner") + "\nInner body\n--f--\n",
         "Forward", "Forwarded below", {}},
        {Head("No date", QByteArray()) + "\nUndated\n", "No date", "Undated", {}},
        {Head("Gr\xC3\xBC\xC3\x9F" "e 8bit") + "Content-Type: text/plain; charset=utf-8\n\n8bit body \xC3\xA9\n",
         QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e 8bit"), QString::fromUtf8("8bit body \xC3\xA9"), {}},
    };
}

// Gives the full path when the output folder holds exactly one file, and an empty string
// otherwise, which then fails the path comparison.
QString OnlyPst(const ExportFixture& fixture)
{
    const QStringList files = fixture.Files();
    return files.size() == 1 ? fixture.outFolder + u'/' + files.first() : QString();
}

// Each structural problem becomes its own non-fatal failure, so one run lists them all.
void ExpectSound(const QString& path)
{
    for (const std::string& problem : CheckPstStructure(path.toStdString()))
        ADD_FAILURE() << path.toStdString() << ": " << problem;
}

} // namespace

// The table of e-mails through the Save job, read back by both readers and compared with the sources.
TEST(PstExport, EveryEmailComesBackThroughBothReaders)
{
    ExportFixture fixture;
    QList<QByteArray> emails;
    for (const Case& c : Cases())
        emails << c.email;
    fixture.AddMailbox(QStringLiteral("inbox.mbox"), Mbox(emails, "\n"));
    // Save's count must equal the number of source e-mails, one per case.
    ASSERT_EQ(fixture.Save(exports::ExportFormat::Pst), int64_t(emails.size()));
    const QString pst = OnlyPst(fixture);
    // The file is named after the mailbox with .pst appended.
    ASSERT_EQ(pst, fixture.outFolder + QStringLiteral("/inbox.mbox.pst"));
    ExpectSound(pst);

    for (const bool pff : {true, false}) {
        SCOPED_TRACE(pff ? "pffexport" : "readpst");
        bool failed = true;
        const std::vector<ReadBackEmail> back = pff ? ReadWithPffexport(pst, failed) : ReadWithReadpst(pst, failed);
        EXPECT_FALSE(failed);
        ASSERT_EQ(back.size(), Cases().size());
        for (const Case& c : Cases()) {
            SCOPED_TRACE(c.subject.toStdString());
            // Matching is by subject, so every case needs a distinct one; if a case is missing,
            // all subjects read back are printed.
            auto found = std::find_if(back.begin(), back.end(), [&](const ReadBackEmail& e) { return e.subject == c.subject; });
            QStringList subjects;
            for (const ReadBackEmail& e : back)
                subjects << e.subject;
            ASSERT_NE(found, back.end()) << subjects.join(u'|').toStdString();
            EXPECT_EQ(found->folder, QStringLiteral("inbox.mbox"));
            // Quotes are removed before comparing, so a quoted display name still matches.
            EXPECT_EQ(QString(found->sender).remove(u'"'), QStringLiteral("Ann <ann@example.com>"));
            if (c.subject != QStringLiteral("No date")) {
                // The readers format dates differently, so only the year and time (pffexport) or
                // the month, year and time (readpst) are matched. The No date case only needs a
                // non-empty date.
                EXPECT_TRUE(found->date.contains(pff ? QStringLiteral("2024 10:00:00") : QStringLiteral("Jan 2024 10:00:00")))
                    << found->date.toStdString();
            }
            EXPECT_FALSE(found->date.isEmpty());
            if (pff) {
                // pffexport lists bare To and Cc addresses. readpst's list comes from the To
                // header alone, so only Bob's name is looked for.
                EXPECT_EQ(found->recipients, QStringList({QStringLiteral("bob@example.com"), QStringLiteral("carol@example.com")}));
            } else {
                EXPECT_TRUE(found->recipients.join(u',').contains(QStringLiteral("Bob"))) << found->recipients.join(u',').toStdString();
            }
            EXPECT_TRUE(found->body.contains(c.body)) << found->body.toStdString();
            if (pff) {
                // Only pffexport reports the subjects of attached messages; the Forward case
                // carries Inner as one.
                EXPECT_EQ(found->attachedSubjects, c.subject == QStringLiteral("Forward") ? QStringList({QStringLiteral("Inner")}) : QStringList());
            }
            // Each attachment is looked up by its decoded file name, and then its bytes are
            // compared by hash.
            for (const auto& [name, sha] : c.attachments) {
                auto attachment = found->attachments.find(name);
                ASSERT_NE(attachment, found->attachments.end()) << name.toStdString();
                EXPECT_EQ(attachment->second, sha) << name.toStdString();
            }
        }
    }
}

// A file per mailbox named after it, or one file with a folder per mailbox (same names made unique), and
// with the hierarchy option the source folders nested.
TEST(PstExport, FolderLayouts)
{
    ExportFixture fixture;
    // Two mailboxes share the name inbox.mbox in different folders, and a third is empty; the
    // second uses CRLF line ends.
    const QByteArray one = Head("One") + "\nbody\n", two = Head("Two") + "\nbody\n";
    fixture.AddMailbox(QStringLiteral("a/inbox.mbox"), Mbox({one, two}, "\n"));
    fixture.AddMailbox(QStringLiteral("b/inbox.mbox"), Mbox({one}, "\r\n"));
    fixture.AddMailbox(QStringLiteral("b/c/empty.mbox"), QByteArray());

    // One file per mailbox: the name clash gets a " (2)" suffix, and the empty mailbox still gets
    // a file.
    ASSERT_EQ(fixture.Save(exports::ExportFormat::Pst), 3);
    EXPECT_EQ(fixture.Files(), QStringList({QStringLiteral("empty.mbox.pst"), QStringLiteral("inbox.mbox (2).pst"),
                                            QStringLiteral("inbox.mbox.pst")}));
    for (const QString& name : fixture.Files())
        ExpectSound(fixture.outFolder + u'/' + name);
    bool failed = true;
    // The counts show which mailbox got which name: a/inbox.mbox holds two e-mails and
    // b/inbox.mbox holds one.
    EXPECT_EQ(ReadWithPffexport(fixture.outFolder + QStringLiteral("/inbox.mbox.pst"), failed).size(), 2u);
    EXPECT_EQ(ReadWithReadpst(fixture.outFolder + QStringLiteral("/inbox.mbox (2).pst"), failed).size(), 1u);

    struct Layout {
        bool hierarchy;
        QStringList folders; // of the e-mails, in the readers' order
    };
    // Without hierarchy, each mailbox's folder is its name, made unique with a suffix. With it,
    // the folder is the source path. The empty mailbox adds no e-mail, so it adds no entry.
    for (const Layout& layout : {Layout{false, {"inbox.mbox", "inbox.mbox", "inbox.mbox (2)"}},
                                 Layout{true, {"a/inbox.mbox", "a/inbox.mbox", "b/inbox.mbox"}}}) {
        // Earlier outputs are removed so that OnlyPst sees only this pass's single Mailboxes.pst.
        for (const QString& name : fixture.Files())
            QFile::remove(fixture.outFolder + u'/' + name);
        ASSERT_EQ(fixture.Save(exports::ExportFormat::Pst, layout.hierarchy, true), 3);
        const QString pst = OnlyPst(fixture);
        ASSERT_EQ(pst, fixture.outFolder + QStringLiteral("/Mailboxes.pst"));
        ExpectSound(pst);
        for (const bool pff : {true, false}) {
            const std::vector<ReadBackEmail> back = pff ? ReadWithPffexport(pst, failed) : ReadWithReadpst(pst, failed);
            QStringList folders;
            for (const ReadBackEmail& e : back)
                folders << e.folder;
            EXPECT_EQ(folders, layout.folders) << (pff ? "pffexport" : "readpst");
        }
    }
}

// A Stop between e-mails leaves a file that opens with what was written; a file that cannot be written
// whole is removed and its e-mails are not counted.
TEST(PstExport, StoppedAndFailedExports)
{
    ExportFixture fixture;
    fixture.AddMailbox(QStringLiteral("box.mbox"), Mbox({Head("1") + "\nx\n", Head("2") + "\nx\n", Head("3") + "\nx\n"}, "\n"));
    // The hook runs on each UI call. When progress reaches 1 it releases the running flag as a
    // Stop does, so the job ends after the first e-mail.
    fixture.ui.onCall = [&](const QString& call) {
        if (call == QStringLiteral("ProgressPos 1"))
            fixture.app.g_bProcessRunning.Release(); // what a confirmed Stop does
    };
    EXPECT_EQ(fixture.Save(exports::ExportFormat::Pst), 1);
    EXPECT_TRUE(fixture.ui.OutputLines().contains(QStringLiteral("Saving has been stopped.")));
    const QString pst = OnlyPst(fixture);
    // The stopped file must still be structurally sound and open with its one e-mail in both
    // readers.
    ExpectSound(pst);
    bool failed = true;
    EXPECT_EQ(ReadWithPffexport(pst, failed).size(), 1u);
    EXPECT_EQ(ReadWithReadpst(pst, failed).size(), 1u);
    QFile::remove(pst);

    // A file size limit makes the writes fail part way, as a full disk would.
    fixture.ui.onCall = nullptr;
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which would otherwise end the test process; with the
    // signal ignored, the write fails with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // A 64 KiB soft limit; the old limit is restored right after Save so later tests are
    // unaffected.
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const int64_t written = fixture.Save(exports::ExportFormat::Pst);
    setrlimit(RLIMIT_FSIZE, &old);
    // The partly written file is removed, none of its e-mails count, and exactly one "Could not
    // write" line is logged.
    EXPECT_EQ(written, 0);
    EXPECT_TRUE(fixture.Files().isEmpty());
    EXPECT_TRUE(fixture.ui.OutputLines().filter(QStringLiteral("Could not write")).size() == 1);
}
