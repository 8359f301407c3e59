#include "display/EmailOutline.h"
#include "display/HeaderBlocks_p.h"

#include "display/StreamedLineEnds_p.h"
#include "platform/CFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <list>

namespace {

using display::EmailOutline;
using display::kHeaderFieldCopyLimit;
using display::LineEndFix;
using display::LineEndFixOf;
using display::LineEndFixScanner;
using display::LineEndNormaliser;
using display::MailRange;
using display::NormalizeLineEnds;

// The leaves of the email parsed whole, as the parser sees it after normalising its line ends.
std::vector<QByteArray> WholeParseContents(QByteArray email, CMimeMessage& message)
{
    if (LineEndFixOf(email) != LineEndFix::None)
        NormalizeLineEnds(email);
    const qsizetype skip = email.startsWith("\r\n") ? 2 : 0;
    message.Load(email.constData() + skip, email.size() - skip);
    std::list<CMimeBody*> leaves;
    message.GetBodyPartList(leaves);
    std::vector<QByteArray> contents;
    for (const CMimeBody* leaf : leaves)
        contents.emplace_back(leaf->GetContent() ? leaf->GetContent() : "", leaf->GetContentLength());
    return contents;
}

void ExpectSameContents(const EmailOutline& outline, const QByteArray& email, const std::string& label)
{
    CMimeMessage whole;
    const std::vector<QByteArray> expected = WholeParseContents(email, whole);
    std::list<CMimeBody*> leaves;
    const_cast<CMimeMessage&>(outline.Message()).GetBodyPartList(leaves);
    ASSERT_EQ(leaves.size(), expected.size()) << label;
    size_t i = 0;
    for (const CMimeBody* leaf : leaves) {
        bool cut = true;
        EXPECT_EQ(outline.Content(*leaf, qsizetype(1) << 30, &cut), expected[i]) << label << " leaf " << i;
        EXPECT_FALSE(cut) << label;
        ++i;
    }
}

const QByteArray kEmails[] = {
    "\nFrom: A <a@x>\nSubject: plain\n\nline one\n-- \nsig\n\nafter the signature\n",
    // Dashed lines in contents, base64 and quoted-printable parts, a preamble and an epilogue.
    "From: a@x\nContent-Type: multipart/mixed; boundary=\"b\"\n\npreamble\n--not-b\n"
    "--b\nContent-Type: text/plain\nContent-Transfer-Encoding: quoted-printable\n\n- item=\n=3D--- rule ---\n\n"
    "--b\nContent-Type: application/pdf; name=a.pdf\nContent-Transfer-Encoding: base64\n\nQUJD\nREVG\n"
    "--b--\nepilogue\n",
    // Nested parts whose boundaries share a prefix, the last one ended by the end of the data.
    "To: c@x\nContent-Type: multipart/mixed; boundary=o\n\n--o\nContent-Type: multipart/alternative; "
    "boundary=o2\n\n--o2\nContent-Type: text/plain\n\nx\n--o2\nContent-Type: text/html\n\n<p>y</p>\n--o2--\n--o\n"
    "Content-Type: image/png\n\n\x89PNG\n",
    // A part header that runs into the next delimiter, an empty part, a header without a body.
    "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: image/png; name=a.png\n--b\n\n--b\n\nz\n--b--\n",
    "Subject: header only\nTo: d@x",
    "",
};

TEST(EmailOutline, ContentsEqualTheWholeEmailParseForEveryLineEnd)
{
    for (const QByteArray& lf : kEmails) {
        for (const QByteArray& eol : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r")}) {
            QByteArray raw = lf;
            raw.replace("\n", eol);
            const EmailOutline outline{MailRange(raw)};
            ExpectSameContents(outline, raw, (lf.left(30) + " / " + eol.toHex()).toStdString());
        }
    }
}

// A CR LF header with bare LFs in a part's lines, a field longer than the header copy keeps, and a body
// that crosses the reading window many times, read from a file range that starts inside the file.
TEST(EmailOutline, LongLinesAndFieldsAndFileRangesKeepEveryContentByte)
{
    QByteArray big;
    for (int i = 0; big.size() < 3 * MailRange::kChunk; ++i)
        big += QByteArray::number(i).toBase64() + (i % 7 ? "\r\n" : "\n");
    const QByteArray email = "From: a@x\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
                             "Content-Type: text/plain\r\n\r\nbare\nlf\r\n--b\r\nContent-Type: text/plain\r\n"
                             "X-Long: " + QByteArray(kHeaderFieldCopyLimit + 5, 'l') + "\r\n\r\n--\r\n"
                             + QByteArray(3 * MailRange::kChunk, 'w')
                             + "\r\n--b\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                             + big + "--b--\r\n";
    ExpectSameContents(EmailOutline{MailRange(email)}, email, "memory");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("before\n" + email + "after");
    out.close();
    CFile file;
    ASSERT_TRUE(file.Open(path));
    const EmailOutline outline{MailRange(file, 7, 7 + uint64_t(email.size()))};
    EXPECT_LT(outline.HeaderBlocks().size(), 3 * kHeaderFieldCopyLimit);
    ExpectSameContents(outline, email, "file");
}

// Fed in pieces of every size, the scanner settles on the fix the whole email gets, and the normaliser
// writes what NormalizeLineEnds writes.
TEST(StreamedLineEnds, PiecesGiveTheWholeEmailsFixAndNormalisation)
{
    const QByteArray cases[] = {QByteArray(), "\r\n", "a\r\nb\nc", "\na\nb", "\r\nFrom: x\n\r\nbody\r\n",
        QByteArray("a\0\r\nb\n", 7), QByteArray("x\r\ny\0z\r\n", 9), "a\rb\rc", "\rFrom: a\r\n", "h\n\r\n",
        "x\r\r\n\n\r"};
    for (const QByteArray& email : cases) {
        const LineEndFix fix = LineEndFixOf(email);
        QByteArray normalised = email;
        if (fix != LineEndFix::None)
            NormalizeLineEnds(normalised);
        for (qsizetype piece = 1; piece <= std::max<qsizetype>(1, email.size()); ++piece) {
            LineEndFixScanner scanner;
            for (qsizetype at = 0; at < email.size(); at += piece)
                scanner.Feed(QByteArrayView(email).sliced(at, std::min(piece, email.size() - at)));
            EXPECT_EQ(scanner.Result(), fix) << email.toHex().toStdString() << " by " << piece;
            LineEndNormaliser normaliser(fix, -1);
            QByteArray out;
            for (qsizetype at = 0; at < email.size(); at += piece)
                normaliser.Feed(QByteArrayView(email).sliced(at, std::min(piece, email.size() - at)), out);
            EXPECT_EQ(out, normalised) << email.toHex().toStdString() << " by " << piece;
        }
    }
}

} // namespace
