/*
 * Unit checks for the small byte and text helpers the display code builds on. The helpers covered
 * choose UTF-8 or Windows-1252 for raw bytes, take the file name from a path, normalize line ends,
 * look for CR LF before a zero byte, and collect imm file-path markers. Others read a raw header
 * value, turn imm paths into attachment rows, and list a MIME email's attachment names in every
 * naming form. Each test calls one helper on literal input and compares the whole result.
 */
#include "display/AttachmentNames.h"
#include "display/EmailSummary.h"
#include "display/HeaderText.h"
#include "display/ImmMarkers.h"
#include "display/LineEnds.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8OrAnsiToWide, ChoosesUtf8OnlyForValidMultiByteSequences)
{
    EXPECT_EQ(display::Utf8OrAnsiToWide("plain"), QStringLiteral("plain"));
    EXPECT_EQ(display::Utf8OrAnsiToWide("Gr\xC3\xBC\xC3\x9F" "e"), QStringLiteral(u"Grüße"));
    // Latin-1 bytes are invalid UTF-8 and fall back to Windows-1252, whose 0x80 is the euro sign.
    EXPECT_EQ(display::Utf8OrAnsiToWide("Gr\xFC\xDF" "e \x80"), QStringLiteral(u"Grüße €"));
    // Conversion stops at the first zero byte, so the bytes after it are never read.
    EXPECT_EQ(display::Utf8OrAnsiToWide(QByteArrayView("ab\0\xC3\xBC", 5)), QStringLiteral("ab"));
    // Empty input gives a null QString.
    EXPECT_EQ(display::Utf8OrAnsiToWide(""), QString());
}

TEST(FileNameFromPath, TakesTheTextAfterTheLastSlash)
{
    EXPECT_EQ(scan::FileNameFromPath(QStringLiteral("/a/b/inbox.mbox")), QStringLiteral("inbox.mbox"));
    // A path with no slash gives an empty name, as does one that ends in a slash.
    EXPECT_EQ(scan::FileNameFromPath(QStringLiteral("inbox.mbox")), QString());
    EXPECT_EQ(scan::FileNameFromPath(QStringLiteral("/a/")), QString());
}

TEST(NormalizeLineEnds, MakesEveryLineEndCrLf)
{
    const struct {
        QByteArray in;
        QByteArray out;
    } cases[] = {
        {"a\nb\n", "a\r\nb\r\n"},
        {"\nFrom x\n", "\r\nFrom x\r\n"},     // an LF at offset 0 has no CR before it
        {"a\r\nb\nc", "a\r\nb\r\nc"},         // only bare LFs get a CR
        {"a\rb\r", "a\r\nb\r\n"},             // CR-only ends get an LF
        {"no line end", "no line end"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // NormalizeLineEnds changes its argument in place, so each case works on a copy.
        QByteArray data = c.in;
        display::NormalizeLineEnds(data);
        EXPECT_EQ(data, c.out) << c.in.toStdString();
    }
}

TEST(HasCrLfBeforeNul, LooksOnlyBeforeTheFirstZeroByte)
{
    EXPECT_TRUE(display::HasCrLfBeforeNul("a\r\nb"));
    EXPECT_FALSE(display::HasCrLfBeforeNul("a\nb\r"));
    // A CR LF after the zero byte is not seen.
    EXPECT_FALSE(display::HasCrLfBeforeNul(QByteArray("a\0\r\n", 4)));
}

TEST(CollectImFilePaths, AppendsEveryMarkerInOrder)
{
    QStringList paths;
    // A marker is found anywhere in a line, after LF or CR LF, and its path runs to that line's
    // end; a marker followed straight by CR LF gives an empty path, and true means at least one
    // was found.
    EXPECT_TRUE(display::CollectImFilePaths("x\r\n[%ImFilePath%]C:\\in\\a.pdf\r\nbody [%ImFilePath%]--b.doc\n"
                                   "[%ImFilePath%]\r\nend",
        paths));
    EXPECT_EQ(paths, (QStringList{QStringLiteral("C:\\in\\a.pdf"), QStringLiteral("--b.doc"), QString()}));
    QStringList none;
    EXPECT_FALSE(display::CollectImFilePaths("[%ImFilePath%]", none)); // nothing can follow a marker at the very end
    EXPECT_TRUE(none.isEmpty());
}

TEST(FindRawHeaderLine, ReturnsTheFirstNonEmptyRawValue)
{
    // The first From has an empty value and is skipped, so the second is returned, keeping its
    // leading space and its CR, since lines are split at LF.
    const QByteArray email = "From:\nX: 1\r\nFrom: \xE9ve <e@x>\r\nTo:a\nSubject:\n";
    EXPECT_EQ(display::FindRawHeaderLine(email, "From"), QStringLiteral(u" éve <e@x>\r"));
    EXPECT_EQ(display::FindRawHeaderLine(email, "To"), QStringLiteral("a"));
    EXPECT_EQ(display::FindRawHeaderLine(email, "Subject"), QString()); // an empty value is passed over
    // The name is matched with its case, so from: does not count as From.
    EXPECT_EQ(display::FindRawHeaderLine("from: a\r\n", "From"), QString());
    EXPECT_EQ(display::FindRawHeaderLine("From:a", "From"), QString()); // too short to search
    // A header after a body line is still found, as the whole text is searched.
    EXPECT_EQ(display::FindRawHeaderLine("body\nTo: b", "To"), QStringLiteral(" b"));
}

TEST(AttachmentRows, StripImmPaths)
{
    EXPECT_EQ(display::ImmAttachmentRow(QStringLiteral("--C:\\Mail\\Attachments\\r-1.pdf")), QStringLiteral("r-1.pdf"));
    EXPECT_EQ(display::ImmAttachmentRow(QStringLiteral("plain.txt")), QStringLiteral("plain.txt"));
}

// Every form a sender names an attachment in; the inline body is no attachment, a text file sent as one is.
TEST(AttachmentNamesOf, ReadsEveryNameFormAndAgreesWithTheMark)
{
    // The inline text part, then attachments named by quoted filename, by a quoted name holding a
    // comma, by a percent-encoded filename* with a charset, by filename* split into three numbered
    // pieces, by a koi8-r filename*, by an encoded word in name, and finally a csv with no name at
    // all.
    const QByteArray email = "Content-Type: multipart/mixed; boundary=b\r\n\r\n"
        "--b\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Disposition: inline\r\n\r\nhello\r\n"
        "--b\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; filename=\"report.pdf\"\r\n\r\nx\r\n"
        "--b\r\nContent-Type: application/pdf; name=\"scan, page 1.pdf\"\r\n\r\nx\r\n"
        "--b\r\nContent-Type: text/plain\r\nContent-Disposition: attachment;\r\n"
        " filename*=UTF-8''na%C3%AFve%20r%c3%a9sum%C3%A9.txt\r\n\r\nx\r\n"
        "--b\r\nContent-Type: application/msword\r\nContent-Disposition: attachment;\r\n"
        " filename*0*=ISO-8859-1''Gr%FC; filename*1*=%DFe;\r\n filename*2=\".doc\"\r\n\r\nx\r\n"
        "--b\r\nContent-Type: text/plain\r\nContent-Disposition: attachment; filename*=koi8-r'ru'%F0%D2%C9%D7%C5%D4.txt\r\n\r\nx\r\n"
        "--b\r\nContent-Type: application/pdf; name=\"=?utf-8?B?5pel5pys6KqeLnBkZg==?=\"\r\n\r\nx\r\n"
        "--b\r\nContent-Type: text/csv\r\nContent-Disposition: attachment\r\n\r\nx\r\n"
        "--b--\r\n";
    // The inline text part has no entry, and the nameless csv attachment keeps its place as an
    // empty name.
    EXPECT_EQ(display::AttachmentNamesOf(email),
        (QStringList{QStringLiteral("report.pdf"), QStringLiteral("scan, page 1.pdf"), QStringLiteral(u"naïve résumé.txt"),
            QStringLiteral(u"Grüße.doc"), QStringLiteral(u"Привет.txt"), QStringLiteral(u"日本語.pdf"), QString()}));

    QByteArray onlyFilename = "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\nbody\r\n"
                              "--b\r\nContent-Type: text/plain\r\nContent-Disposition: attachment; filename=a.txt\r\n\r\nx\r\n--b--\r\n";
    // A filename in the disposition alone, with no name in the type, is enough for the summary to
    // mark an attachment.
    EXPECT_TRUE(display::ReadEmailSummary(onlyFilename, false, {}).bHasAttachment);
    EXPECT_EQ(display::AttachmentNamesOf(onlyFilename), QStringList{QStringLiteral("a.txt")});
}

} // namespace
