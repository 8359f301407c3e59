/*
 * Runs the command-line tool's index and search commands on small mailboxes written to a temp
 * folder, then checks their JSON output lines and exit statuses. RunCli is given that folder, and
 * bare names such as inbox are reported back as full paths.
 */
#include "tests/cli/CliRun.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

namespace {

// Two messages, each starting at a From line; only the first has To and Date headers.
const QByteArray kInbox = "From a Mon Jan  1 00:00:00 2024\nFrom: Ann <ann@example.org>\nTo: Ben <ben@example.org>\n"
                          "Subject: Budget\nDate: Mon, 1 Jan 2024 10:00:00 +0000\n\nthe budget for spring\n"
                          "\nFrom b Mon Jan  1 00:00:00 2024\nFrom: Ben <ben@example.org>\nSubject: Lunch\n\nnoon\n";

TEST(OrlandaCliIndex, IndexPrintsCountsAndSearchPrintsHitsInFileOrder)
{
    TempFiles files;
    files.WriteFile("inbox", kInbox);
    files.WriteFile("other", "From c Mon Jan  1 00:00:00 2024\nSubject: spring budget\n\nx\n");
    const CliRun index = RunCli({"index", "inbox"}, files.Folder());
    ASSERT_EQ(index.status, 0) << index.err.toStdString();
    ASSERT_EQ(index.lines.size(), 1);
    EXPECT_EQ(index.lines[0]["path"], files.Path("inbox"));
    EXPECT_EQ(index.lines[0]["count"], 2);
    EXPECT_EQ(index.lines[0]["added"], 2);
    EXPECT_TRUE(index.lines[0]["seconds"].isDouble());
    EXPECT_TRUE(index.err.contains("indexing " + files.Path("inbox")));
    // A second index run adds nothing, since both messages are already indexed.
    EXPECT_EQ(RunCli({"index", "inbox"}, files.Folder()).lines[0]["added"], 0);

    // search indexes what has no index yet
    const CliRun search = RunCli({"search", "budget", "inbox", "other"}, files.Folder());
    ASSERT_EQ(search.status, 0) << search.err.toStdString();
    // Both mailboxes match. Hits come in the order the files were given, and index is the
    // message's 0-based position in its file.
    ASSERT_EQ(search.lines.size(), 2);
    EXPECT_EQ(search.lines[0], (QJsonObject{{"path", files.Path("inbox")}, {"index", 0}, {"subject", "Budget"},
        {"from", "Ann <ann@example.org>"}, {"to", "Ben <ben@example.org>"}, {"date", "Mon, 1 Jan 2024 10:00:00 +0000"}}));
    EXPECT_EQ(search.lines[1]["path"], files.Path("other"));
}

TEST(OrlandaCliIndex, BadQueryMissingFileAndUsage)
{
    TempFiles files;
    files.WriteFile("inbox", kInbox);
    // An unparsable date query, a missing mailbox argument and a bare command are usage errors
    // with status 2.
    EXPECT_EQ(RunCli({"search", "date:2024-99", "inbox"}, files.Folder()).status, 2);
    const CliRun missing = RunCli({"index", "inbox", "missing"}, files.Folder());
    // A missing file gives status 1, while the existing file is still indexed and printed.
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.lines.size(), 1);
    EXPECT_EQ(RunCli({"search", "budget"}, files.Folder()).status, 2);
    EXPECT_EQ(RunCli({"index"}, files.Folder()).status, 2);
}

} // namespace
