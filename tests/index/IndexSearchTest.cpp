/*
 * Indexes known mailboxes into temporary files and checks that each query form returns exactly the
 * expected emails. It covers phrases, searches over large mailboxes, incremental updates, stopping
 * and pausing. IndexFixture writes files, then scans and indexes one mailbox per call with a
 * shared run flag. Found flattens search hits into numbers comparable with expected lists. Each
 * query table pairs a query with the emails it must return, in the order search gives them.
 */
#include "index/IndexUpdate.h"
#include "index/MailboxSearch.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/ScannedMailbox.h"
#include "tests/support/TempFiles.h"

#include <QFile>
#include <algorithm>
#include <iterator>
#include <chrono>
#include <thread>
#include <gtest/gtest.h>

namespace {

QByteArray KnownMailbox()
{
    QFile file(qEnvironmentVariable("ORLANDA_SOURCE_DIR") + QStringLiteral("/tests/index/fixtures/known.mbox"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Scans and indexes mailbox files written into a temporary folder.
class IndexFixture : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes) { return m_files.WriteFile(name, bytes); }

    // Each call scans the file into a fresh frame, so the update sees the file as it is at that
    // moment; the update reads running to stop or pause.
    mailindex::IndexUpdate Index(const QString& path, const std::atomic<int>& running)
    {
        CFrameMembers frame;
        RecordingFrame ui;
        AddScannedMailbox(frame, ui, path, path.section(u'/', -1));
        return mailindex::UpdateMailboxIndex(frame.m_vecScannedFiles.back(), running, ui);
    }
    mailindex::IndexUpdate Index(const QString& path) { return Index(path, m_running); }

    // Encodes each hit as mailbox position times 100 plus email number: email 5 of the first path
    // becomes 5, and email 0 of the second becomes 100. The code stays unique only while mailboxes
    // hold fewer than 100 emails or a single path is searched. Any search error fails the check,
    // naming the query.
    static std::vector<int64_t> Found(const QString& query, const QStringList& paths)
    {
        const mailindex::SearchOutcome outcome = mailindex::SearchMailboxes(query, paths);
        EXPECT_TRUE(outcome.error.isEmpty()) << query.toStdString() << ": " << outcome.error.toStdString();
        std::vector<int64_t> found;
        for (const display::EmailRow& hit : outcome.hits)
            found.push_back(hit.nMailbox * 100 + hit.nItemData);
        return found;
    }

    TempFiles m_files;
    // A value of 1 lets updates run; tests that stop or pause use their own flag.
    std::atomic<int> m_running{1};
};

struct QueryCase {
    const char* query;
    std::vector<int64_t> emails;
};

// Emails of known.mbox: 0 invoice (encoded-word subject, Cc, -0800), 1 contract (attachment, -0200, in
// April by UTC), 2 HTML only, 3 base64 text, 4 Chinese, 5 accents in quoted-printable Latin-1, no zone.
const QueryCase kQueries[] = {
    {"harbour", {0, 2, 5}},
    {"harbour invoice", {0, 5}},
    {"\"harbour project\"", {0}},
    {"\"project harbour\"", {}},
    {"lighthouse OR zeppelin", {2, 3}},
    {"harbour NOT invoice", {2}},
    {"harbour -invoice", {2}},
    {"-harbour", {1, 3, 4}},
    {"from:alice", {0}},
    {"from:müller", {0}},
    {"FROM:Muller", {}},
    {"to:alice", {1, 5}},
    {"cc:carol", {0}},
    {"subject:märz", {0}},
    {"subject:rechnung", {0}},
    {"subject:contract", {1}},
    {"attachment:terms", {1}},
    {"attachment:terms.pdf", {1}},
    {"has:attachment", {1}},
    {"lighthouse", {2}},
    {"ignored", {}},
    {"zeppelin", {3}},
    {"CAFÉ Creme", {5}},
    {"下午", {4}},
    {"会议", {4}},
    {"date:2019-03", {0, 5}},
    {"date:2019-04", {1, 2}},
    {"date:2019-03-06", {0}},
    {"date:2019-03-05", {}},
    {"date:2019", {0, 1, 2, 5}},
    {"date:2018..2019-03", {0, 4, 5}},
    {"date:2020..", {3}},
    {"date:..2018", {4}},
    {"id:contract-2@example.net", {1}},
};

// All words of a query must match: harbour alone gives 0, 2, 5, and adding invoice keeps 0 and 5.
// A leading minus with nothing else gives the complement 1, 3, 4. from:müller finds email 0 while
// FROM:Muller finds nothing. Email 0, with its -0800 zone, is found under date:2019-03-06 and not
// under 2019-03-05.
TEST_F(IndexFixture, EachQueryFormFindsExactlyTheKnownEmails)
{
    const QString path = Write(QStringLiteral("known.mbox"), KnownMailbox());
    const mailindex::IndexUpdate update = Index(path);
    ASSERT_TRUE(update.ok) << update.error.toStdString();
    EXPECT_EQ(update.count, 6);
    for (const QueryCase& c : kQueries)
        EXPECT_EQ(Found(QString::fromUtf8(c.query), {path}), c.emails) << c.query;
}

// Hits from several mailboxes come back mailbox by mailbox in path order: 0, 2, 5 from known, then
// 100 for other's single email. mailbox: narrows to a mailbox by name, even with no other word.
// strName is the file name of the hit's mailbox.
TEST_F(IndexFixture, SearchSpansMailboxesAndMailboxNarrowsThem)
{
    const QString known = Write(QStringLiteral("known.mbox"), KnownMailbox());
    const QString other = Write(QStringLiteral("other.mbox"),
        "From x Mon Jan  1 00:00:00 2024\nFrom: Eve <eve@example.org>\nSubject: harbour lights\n"
        "Date: Mon, 1 Jan 2024 00:00:00 +0000\n\nharbour\n");
    ASSERT_TRUE(Index(known).ok);
    ASSERT_TRUE(Index(other).ok);
    EXPECT_EQ(Found(QStringLiteral("harbour"), {known, other}), (std::vector<int64_t>{0, 2, 5, 100}));
    EXPECT_EQ(Found(QStringLiteral("harbour mailbox:other"), {known, other}), (std::vector<int64_t>{100}));
    EXPECT_EQ(Found(QStringLiteral("mailbox:other"), {known, other}), (std::vector<int64_t>{100}));
    const mailindex::SearchOutcome outcome = mailindex::SearchMailboxes(QStringLiteral("harbour"), {other});
    ASSERT_EQ(outcome.hits.size(), 1u);
    EXPECT_EQ(outcome.hits[0].strSubject, QStringLiteral("harbour lights"));
    EXPECT_EQ(outcome.hits[0].strName, QStringLiteral("other.mbox"));
}

// Emails 0-3 of a mailbox whose words sit next to each other, apart, repeated, across fields and in Chinese.
const QByteArray kPhraseMailbox =
    "From a Mon Jan  1 00:00:00 2024\nSubject: budget plan\n\nquarter notes draft\n"
    "\nFrom b Mon Jan  1 00:00:00 2024\nSubject: notes\n\nquarter notes x notes draft budget budget\n"
    "\nFrom c Mon Jan  1 00:00:00 2024\nSubject: plan quarter\n\nnotes plan budget\n"
    "\nFrom d Mon Jan  1 00:00:00 2024\nSubject: x\n\n\xE4\xB8\x8B\xE5\x8D\x88\xE4\xBC\x9A\xE8\xAE\xAE\n";

// Phrases stay inside one field: email 2's subject ends with quarter and its body starts with
// notes, yet "quarter notes" finds only 0 and 1. budget sits in email 0's subject and email 1's
// body, so -budget empties the phrase hits while NOT subject:budget keeps email 1. ADJ/4 accepts
// email 1, where draft comes four words after quarter.
const QueryCase kPhrases[] = {
    {"\"quarter notes\"", {0, 1}},
    {"\"notes quarter\"", {}},
    {"\"quarter notes draft\"", {0}},  // email 1 holds both pairs, but not next to each other
    {"\"budget budget\"", {1}},
    {"\"plan budget\"", {2}},
    {"subject:\"budget plan\"", {0}},
    {"subject:\"plan quarter\"", {2}},
    {"\"quarter notes\" subject:plan", {0}},
    {"\"quarter notes\" OR \"plan budget\"", {0, 1, 2}},
    {"\"notes draft\" OR x", {0, 1, 3}},
    {"\"budget budget\" OR \"plan quarter\" OR \"quarter notes draft\"", {0, 1, 2}},
    {"\"quarter notes\" -budget", {}},
    {"\"quarter notes\" NOT subject:budget", {1}},
    {"\"plan notes\"", {}},  // the subject's last word and the body's first are not a phrase
    {"quarter ADJ/4 draft", {0, 1}},
    {"quarter NEAR/1 notes", {0, 1}},
    {"\"\xE4\xB8\x8B\xE5\x8D\x88\xE4\xBC\x9A\xE8\xAE\xAE\"", {3}},
    {"\"\xE4\xBC\x9A\xE8\xAE\xAE\xE4\xB8\x8B\xE5\x8D\x88\"", {}},
};

TEST_F(IndexFixture, PhrasesMatchExactlyTheWordsNextToEachOther)
{
    const QString path = Write(QStringLiteral("phrases.mbox"), kPhraseMailbox);
    ASSERT_TRUE(Index(path).ok);
    for (const QueryCase& c : kPhrases)
        EXPECT_EQ(Found(QString::fromUtf8(c.query), {path}), c.emails) << c.query;
}

TEST_F(IndexFixture, LargeMailboxIsSearchedInRangesInFileOrder)
{
    // Enough emails for several workers and ranges; every seventh holds the phrase, every other one a word.
    constexpr int kEmails = 9000;
    QByteArray bytes;
    std::vector<int64_t> phrase;
    std::vector<int64_t> even;
    for (int i = 0; i < kEmails; ++i) {
        // i % 7 == 3 picks emails 3, 10, 17 and so on; only these hold the two words in the order
        // walrus tusk.
        const bool hit = i % 7 == 3;
        bytes += "From x Mon Jan  1 00:00:00 2024\nSubject: n" + QByteArray::number(i) + "\n\n"
            + (hit ? "walrus tusk" : "tusk walrus") + (i % 2 ? "" : " even") + "\n\n";
        if (hit)
            phrase.push_back(i);
        if (i % 2 == 0)
            even.push_back(i);
    }
    const QString path = Write(QStringLiteral("large.mbox"), bytes);
    ASSERT_EQ(Index(path).count, kEmails);
    EXPECT_EQ(Found(QStringLiteral("\"walrus tusk\""), {path}), phrase);
    EXPECT_EQ(Found(QStringLiteral("even"), {path}), even);
    std::vector<int64_t> either;
    // Both lists are built in ascending order, so set_union gives the sorted answer expected for
    // the OR query.
    std::set_union(phrase.begin(), phrase.end(), even.begin(), even.end(), std::back_inserter(either));
    EXPECT_EQ(Found(QStringLiteral("\"walrus tusk\" OR even"), {path}), either);
    const mailindex::SearchOutcome all = mailindex::SearchMailboxes(QStringLiteral("tusk"), {path});
    ASSERT_EQ(all.hits.size(), size_t(kEmails));
    // One path is searched, so hit numbers equal email numbers. The last of 9000 hits being n8999,
    // item 8999, shows the ranges are joined back in file order.
    EXPECT_EQ(all.hits.back().strSubject, QStringLiteral("n8999"));
    EXPECT_EQ(all.hits.back().nItemData, kEmails - 1);
}

TEST_F(IndexFixture, AttachmentNameInRfc2231FormIsFound)
{
    // The filename uses the starred extended parameter with a charset and percent escapes. The
    // query word without the accent must still find it, and the part must also count as an
    // attachment.
    const QString path = Write(QStringLiteral("2231.mbox"),
        "From x Mon Jan  1 00:00:00 2024\nSubject: scan\nMIME-Version: 1.0\n"
        "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\nContent-Type: text/plain\n\nsee attached\n--b\n"
        "Content-Type: application/pdf\nContent-Disposition: attachment;\n filename*=UTF-8''Vertr%C3%A4ge%20Juni.pdf\n"
        "Content-Transfer-Encoding: base64\n\nJVBERi0xLjQK\n--b--\n");
    ASSERT_TRUE(Index(path).ok);
    EXPECT_EQ(Found(QStringLiteral("attachment:vertrage"), {path}), (std::vector<int64_t>{0}));
    EXPECT_EQ(Found(QStringLiteral("has:attachment"), {path}), (std::vector<int64_t>{0}));
}

TEST_F(IndexFixture, QueryThatDoesNotParseIsReported)
{
    const QString path = Write(QStringLiteral("known.mbox"), KnownMailbox());
    ASSERT_TRUE(Index(path).ok);
    // Month 13 makes the date range fail to parse, and the failure is reported in error; an empty
    // query returns no hits.
    EXPECT_FALSE(mailindex::SearchMailboxes(QStringLiteral("date:2019-13..2020"), {path}).error.isEmpty());
    EXPECT_TRUE(mailindex::SearchMailboxes(QStringLiteral(""), {path}).hits.empty());
}

TEST_F(IndexFixture, UnchangedMailboxIsNotIndexedAgainAndAppendedOneIndexesOnlyTheNewEmails)
{
    const QByteArray bytes = KnownMailbox();
    const QString path = Write(QStringLiteral("grow.mbox"), bytes);
    // added counts the emails indexed by this update, and count the total held.
    EXPECT_EQ(Index(path).added, 6);
    const mailindex::IndexUpdate again = Index(path);
    EXPECT_EQ(again.added, 0);
    EXPECT_FALSE(again.rebuilt);

    Write(QStringLiteral("grow.mbox"), bytes + "\nFrom z Mon Jan  1 00:00:00 2024\nSubject: appended walrus\n\nwalrus\n");
    const mailindex::IndexUpdate grown = Index(path);
    EXPECT_FALSE(grown.rebuilt);
    EXPECT_EQ(grown.added, 1);
    EXPECT_EQ(grown.count, 7);
    // The appended email is found as email 6, and email 2 is still found, so the earlier entries
    // were kept.
    EXPECT_EQ(Found(QStringLiteral("walrus"), {path}), (std::vector<int64_t>{6}));
    EXPECT_EQ(Found(QStringLiteral("lighthouse"), {path}), (std::vector<int64_t>{2}));
}

TEST_F(IndexFixture, ChangedMailboxIsIndexedAgain)
{
    QByteArray bytes = KnownMailbox();
    const QString path = Write(QStringLiteral("change.mbox"), bytes);
    ASSERT_TRUE(Index(path).ok);
    // Same length, one word changed in the middle: only the indexed bytes tell.
    bytes.replace("lighthouse", "windmill!!");
    Write(QStringLiteral("change.mbox"), bytes);
    // Both words are 10 bytes, so the file length is unchanged; the update must still rebuild and
    // index all 6 emails again.
    const mailindex::IndexUpdate update = Index(path);
    EXPECT_TRUE(update.rebuilt);
    EXPECT_EQ(update.added, 6);
    EXPECT_TRUE(Found(QStringLiteral("lighthouse"), {path}).empty());
    EXPECT_EQ(Found(QStringLiteral("windmill"), {path}), (std::vector<int64_t>{2}));
}

TEST_F(IndexFixture, StoppedIndexKeepsWhatItHasAndGoesOnNextTime)
{
    const QString path = Write(QStringLiteral("stop.mbox"), KnownMailbox());
    CFrameMembers frame;
    RecordingFrame ui;
    AddScannedMailbox(frame, ui, path, QStringLiteral("stop.mbox"));
    std::atomic<int> running{1};
    // The user stops once the progress reaches the second email.
    ui.onCall = [&](const QString& call) {
        if (call.startsWith(QStringLiteral("ProgressPos")))
            running = 0;
    };
    // The flag is cleared inside the first progress callback, so the update returns early with ok
    // still true.
    const mailindex::IndexUpdate stopped = mailindex::UpdateMailboxIndex(frame.m_vecScannedFiles.back(), running, ui);
    EXPECT_TRUE(stopped.ok);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_LT(stopped.count, 6);
    const mailindex::SearchOutcome partial = mailindex::SearchMailboxes(QStringLiteral("harbour"), {path});
    // A partial index makes search report the mailbox as not indexed, while nIndexed says how many
    // emails it already covers.
    EXPECT_EQ(partial.notIndexed, QStringList{path});
    EXPECT_EQ(partial.nIndexed, stopped.count);

    // The next update continues from the stopping point: no rebuild, and only the missing emails
    // are added.
    const mailindex::IndexUpdate resumed = Index(path);
    EXPECT_FALSE(resumed.rebuilt);
    EXPECT_EQ(resumed.added, 6 - stopped.count);
    EXPECT_EQ(Found(QStringLiteral("harbour"), {path}), (std::vector<int64_t>{0, 2, 5}));
    EXPECT_TRUE(mailindex::SearchMailboxes(QStringLiteral("harbour"), {path}).notIndexed.isEmpty());
}

TEST_F(IndexFixture, PausedIndexWaitsUntilItRunsOrStops)
{
    const QString path = Write(QStringLiteral("pause.mbox"), KnownMailbox());
    CFrameMembers frame;
    RecordingFrame ui;
    AddScannedMailbox(frame, ui, path, QStringLiteral("pause.mbox"));
    // The run flag starts paused. For each outcome a worker runs the update while the main thread
    // waits, checks that no progress was reported, then sets the flag to stop or run.
    for (const int after : {mailindex::kIndexStopped, mailindex::kIndexRunning}) {
        std::atomic<int> running{mailindex::kIndexPaused};
        RecordingFrame progress;
        mailindex::IndexUpdate update;
        std::thread worker([&] { update = mailindex::UpdateMailboxIndex(frame.m_vecScannedFiles.back(), running, progress); });
        // The 100 ms wait gives the worker time to start; no progress call in that time shows the
        // paused update has not begun its first email.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_TRUE(progress.CallsStartingWith(QStringLiteral("ProgressPos")).isEmpty()) << after;
        running = after;
        worker.join();
        EXPECT_EQ(update.stopped, after == mailindex::kIndexStopped);
        // Stopping from pause indexes nothing, so the following run must index all 6 emails.
        EXPECT_EQ(update.count, after == mailindex::kIndexStopped ? 0 : 6);
    }
}

} // namespace
