/*
 * Tests that exported .eml files are exact byte slices of the source. An mbox email loses only its
 * From separator line and the break before it, .imm container slices stay whole, and reads outside
 * the scanner's offset table fail or come back empty.
 */
#include "export/ExportEmailBytes.h"
#include "scan/ScannedFileEntry.h"
#include "tests/export/ExportFixture.h"

#include <gtest/gtest.h>

namespace {

// Three emails that probe the slice edges: a quoted >From line that must stay, trailing blank
// lines, and a last email with no final line end.
QList<QByteArray> Emails(const QByteArray& eol)
{
    QList<QByteArray> emails{
        "Subject: one" + eol + "From: a@example.com" + eol + eol + "Body with" + eol + ">From quoted" + eol,
        "Subject: two" + eol + eol + "\xC3\xA4 8-bit" + eol + eol + eol,
        "Subject: three" + eol + eol + "no line end at the very end",
    };
    return emails;
}

} // namespace

TEST(ExportEml, FilesAreTheEmailsByteForByteForEveryLineEnd)
{
    // Lone CR is tried too. Mbox puts eol between emails, so that break must be cut along with the
    // next separator for each file to match its email.
    for (const QByteArray& eol : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r")}) {
        ExportFixture fixture;
        const QList<QByteArray> emails = Emails(eol);
        fixture.AddMailbox(QStringLiteral("box.mbox"), Mbox(emails, eol));
        EXPECT_EQ(fixture.Save(exports::ExportFormat::Eml), emails.size());
        const QStringList names = fixture.Files().filter(QStringLiteral(".eml"));
        ASSERT_EQ(names.size(), emails.size());
        // Sorted by name, the files follow email order, because each name starts with the
        // zero-padded index.
        for (qsizetype i = 0; i < emails.size(); ++i)
            EXPECT_EQ(fixture.Read(names[i]), emails[i]) << "line end " << eol.toHex().toStdString() << ", email " << i;
    }
}

TEST(ExportEml, ImmSlicesStayAsTheyAre)
{
    ExportFixture fixture;
    const QByteArray container = "MIME-Version: 1.0\r\nSubject: a\r\nFrom: x\r\nTo: y\r\n\r\nfirst\r\n"
                                 "MIME-Version: 1.0\r\nSubject: b\r\nFrom: x\r\nTo: y\r\n\r\nsecond\r\n";
    fixture.AddMailbox(QStringLiteral("box.imm"), container);
    EXPECT_EQ(fixture.Save(exports::ExportFormat::Eml), 2);
    const QStringList names = fixture.Files().filter(QStringLiteral(".eml"));
    ASSERT_EQ(names.size(), 2);
    // The two slices join back into the whole container, so no byte is lost or added at the cut.
    EXPECT_EQ(fixture.Read(names[0]) + fixture.Read(names[1]), container);
    EXPECT_TRUE(fixture.Read(names[1]).contains("second"));
}

TEST(ExportEml, SeparatorRemoval)
{
    const struct {
        QByteArray slice;
        QByteArray email;
    } cases[] = {
        {"From a@b Mon\nX: 1\n", "X: 1\n"},
        {"\nFrom a@b Mon\r\nX: 1\r\n", "X: 1\r\n"},
        {"\rFrom a@b Mon\rX: 1\r", "X: 1\r"},
        {"From only a separator", ""},
        {"X: no separator\n", "X: no separator\n"},
        {"\nX: a break but no separator\n", "\nX: a break but no separator\n"},
        {"", ""},
    };
    // The separator line and its line end go, whatever the line end, and so does a break before
    // the separator. A slice that is only a separator gives nothing. Without a From line, the
    // slice stays as it is, even with a leading break.
    for (const auto& c : cases)
        EXPECT_EQ(exports::WithoutMboxSeparator(c.slice).toByteArray(), c.email) << c.slice.toStdString();
}

TEST(ExportEml, IndexOutsideTheTableIsRefused)
{
    ExportFixture fixture;
    fixture.AddMailbox(QStringLiteral("box.mbox"), Mbox({"X: 1\n"}, "\n"));
    QByteArray bytes;
    const ScannedFileEntry& entry = fixture.frame.m_vecScannedFiles.front();
    EXPECT_TRUE(exports::ReadExportEmail(entry, 0, bytes));
    EXPECT_FALSE(exports::ReadExportEmail(entry, 1, bytes));
    // Index 1 is one past the only email, and -1 is negative, so both are refused.
    EXPECT_FALSE(exports::ReadExportEmail(entry, -1, bytes));
    // A damaged table (from a snapshot) with offsets past the end gives what lies inside the file.
    entry.pScanner->m_offsets = {0, uint64_t(1) << 62, ~uint64_t(0)};
    // With offsets past the end of the file, the read still succeeds but yields nothing inside the
    // file, so bytes ends up empty.
    EXPECT_TRUE(exports::ReadExportEmail(entry, 1, bytes));
    EXPECT_TRUE(bytes.isEmpty());
}
