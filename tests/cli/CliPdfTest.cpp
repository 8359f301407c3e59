/*
 * Exports mailboxes to PDF through the command-line tool and reads the results back. Text is
 * checked through the external pdftotext program and link targets by searching the raw PDF bytes.
 * Each test writes into its own temp folder.
 */
#include "tests/cli/CliRun.h"
#include "tests/support/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Returns the text pdftotext prints to stdout. If the program fails to start or doesn't finish
// within 60 seconds, the result is an empty string.
QString PdfText(const QString& path)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    return text.waitForFinished(60000) ? QString::fromUtf8(text.readAllStandardOutput()) : QString();
}

TEST(OrlandaCliPdf, ExportPrintsEveryEmailOfAMailboxToAPdf)
{
    TempFiles files;
    // The sample inbox is found through the ORLANDA_SOURCE_DIR environment variable. It holds
    // three emails, one with the subject Quarterly figures.
    const QString inbox = qEnvironmentVariable("ORLANDA_SOURCE_DIR") + QStringLiteral("/samples/inbox.mbox");
    const CliRun run = RunCli({"export", "--format", "pdf", "--out", files.Folder(), inbox}, files.Folder());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("3 emails have been saved to " + files.Folder())) << run.err.toStdString();

    const QDir out(files.Folder());
    const QStringList pdfs = out.entryList({QStringLiteral("*.pdf")});
    // One PDF per email plus an index.csv; only the count of PDFs is checked, not their names.
    ASSERT_EQ(pdfs.size(), 3);
    bool subjectFound = false;
    for (const QString& pdf : pdfs) {
        const QString text = PdfText(out.filePath(pdf));
        EXPECT_FALSE(text.trimmed().isEmpty()) << pdf.toStdString();
        subjectFound = subjectFound || text.contains(QStringLiteral("Quarterly figures"));
    }
    EXPECT_TRUE(subjectFound);
    EXPECT_TRUE(out.exists(QStringLiteral("index.csv")));
}

// A refresh used to make every print of the page fail; links that run script or open local files must not
// survive into the PDF as clickable annotations.
TEST(OrlandaCliPdf, AHostileEmailPrintsWithoutRefreshOrLiveScriptAndFileLinks)
{
    TempFiles files;
    // The email has a refresh meta tag in the head and another in the body, plus three links: a
    // script link, a local-file link and a web link.
    files.WriteFile("box.mbox",
        "From x\nSubject: refresh\nContent-Type: text/html\n\n<html><head><meta http-equiv=\"refresh\" "
        "content=\"0;url=http://127.0.0.1:9/\"></head><body><meta http-equiv=refresh content='0;url=about:blank'>"
        "<p>Printed body</p><a href=\"javascript:alert(1)\">run</a> <a href=\"file:///etc/passwd\">open</a> "
        "<a href=\"https://example.org/\">web</a></body></html>\n");
    const CliRun run = RunCli({"export", "--format", "pdf", "--out", files.Folder(), "box.mbox"}, files.Folder());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList pdfs = QDir(files.Folder()).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(PdfText(files.Path(pdfs.first())).contains(QStringLiteral("Printed body")));
    QFile pdf(files.Path(pdfs.first()));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // Neither scheme may appear anywhere in the file, which rules out link annotations as well as
    // any other trace.
    EXPECT_FALSE(bytes.contains("javascript"));
    EXPECT_FALSE(bytes.contains("file:"));
    EXPECT_TRUE(bytes.contains("https://example.org/")); // the safe link stays live
}

} // namespace
