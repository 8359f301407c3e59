/*
 * Tests ExportBaseName, which turns an email's index, date and subject into a file name. It also
 * tests that exports never overwrite, or write through, anything already in the output folder.
 * ExpectSafe states what every produced name must meet.
 */
#include "export/SafeFileName_p.h"
#include "tests/export/ExportFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The subjects try path traversal, overrun the name length in bytes, or hold only separators or
// dots. Others carry control characters, a Windows path, multi-byte characters, surrogate pairs,
// or only spaces.
const QString kHostileSubjects[] = {
    QStringLiteral("../../x"),
    QString(300, u'a'),
    QStringLiteral("/"),
    QStringLiteral(".."),
    QStringLiteral("a\x01" "b\x1F" "c\x7F" "d\tx\ny"),
    QStringLiteral("C:\\Windows\\win.ini"),
    QString(150, QChar(0x4E2D)),
    QString::fromUtf8("\xF0\x9F\x98\x80").repeated(100),
    QStringLiteral("   "),
};

// A name the file system takes as one new entry of the folder.
void ExpectSafe(const QString& name)
{
    EXPECT_FALSE(name.isEmpty());
    EXPECT_FALSE(name.contains(u'/'));
    EXPECT_FALSE(name.startsWith(u'.'));
    // The limit is counted in UTF-8 bytes, since counting characters would let the multi-byte
    // subjects through.
    EXPECT_LE(name.toUtf8().size(), 255);
    for (const QChar c : name)
        EXPECT_GE(c.unicode(), 0x20) << name.toStdString();
    // A trailing high surrogate would mean the name was cut through a surrogate pair.
    EXPECT_FALSE(name.back().isHighSurrogate());
}

} // namespace

TEST(ExportFileName, HostileSubjectsGiveSafeBoundedNames)
{
    for (const QString& subject : kHostileSubjects) {
        // The date is hostile too. The longest suffix the export may add is appended, so the base
        // name must leave room for it.
        const QString name = exports::ExportBaseName(123456, QStringLiteral("\x01../../etc/passwd with a long tail"), subject)
            + QStringLiteral(" (9999).html");
        SCOPED_TRACE(name.toStdString());
        ExpectSafe(name);
        // The index is zero-padded to five digits, and a longer one is kept whole.
        EXPECT_TRUE(name.startsWith(QStringLiteral("123456 ")));
    }
}

TEST(ExportFileName, DateAndSubject)
{
    // A date that parses becomes year-month-day. One that does not is kept with / turned to _ and
    // all after its first word dropped. Whitespace runs in the subject become one space and the
    // ends are trimmed. With neither date nor subject, only the index is left.
    EXPECT_EQ(exports::ExportBaseName(3, QStringLiteral("Tue, 2 Jan 2024 10:00:00 +0000"), QStringLiteral("Hello, world")),
              QStringLiteral("00003 2024-01-02 Hello, world"));
    EXPECT_EQ(exports::ExportBaseName(4, QString(), QString()), QStringLiteral("00004"));
    EXPECT_EQ(exports::ExportBaseName(5, QStringLiteral("31/12/2023 junk"), QStringLiteral("  a \t b  ")),
              QStringLiteral("00005 31_12_2023 a b"));
}

TEST(ExportFileName, ExportsNeverReplaceOrFollowWhatIsThere)
{
    ExportFixture fixture;
    QList<QByteArray> emails;
    for (const QString& subject : kHostileSubjects)
        emails.append("Subject: " + subject.toUtf8().replace('\n', ' ') + "\n\nbody\n");
    fixture.AddMailbox(QStringLiteral("box.mbox"), Mbox(emails, "\n"));
    // Something already there under the first email's name, and a link that must not be written through.
    const QString first = QStringLiteral("00001 _.._x.eml");
    const QString second = exports::ExportBaseName(2, QString(), QString(300, u'a')) + QStringLiteral(".eml");
    const QString outside = fixture.files.Path(QStringLiteral("outside"));
    fixture.files.WriteFile(QStringLiteral("out/") + first, "keep me");
    // A dangling link under the second email's name. Writing through it would create the outside
    // file.
    ASSERT_TRUE(QFile::link(outside, fixture.outFolder + u'/' + second));

    ASSERT_EQ(fixture.Save(exports::ExportFormat::Eml), emails.size());
    // A second run must add (3) beside the first run's (2), never replace them.
    ASSERT_EQ(fixture.Save(exports::ExportFormat::Eml), emails.size());

    EXPECT_EQ(fixture.Read(first), "keep me");
    EXPECT_FALSE(QFile::exists(outside));
    const QStringList names = fixture.Files();
    EXPECT_TRUE(names.contains(QStringLiteral("00001 _.._x (2).eml")));
    EXPECT_TRUE(names.contains(QStringLiteral("00001 _.._x (3).eml")));
    EXPECT_TRUE(names.contains(QStringLiteral("index (2).csv")));
    // Everything landed in the output folder: 2 runs × emails, the kept file and two indexes (the
    // dangling link is not listed).
    EXPECT_EQ(names.size(), 2 * emails.size() + 3);
    for (const QString& name : names)
        ExpectSafe(name);
}
