/*
 * Builds a small two-email mailbox index, then damages, replaces or relinks its index folder and
 * checks what happens next. Search must never return a partial or foreign result, and the next
 * update must rebuild the index from the mailbox. Index scans a mailbox into a fresh frame and
 * runs one update, and kDamages pairs a label with an action on the index folder. SetSecondRow
 * rewrites one stored row directly in the Xapian database. Each case gets its own TempFiles, so no
 * damage carries into the next case.
 */
#include "index/IndexLocation.h"
#include "index/IndexReader.h"
#include "index/IndexTerms.h"
#include "index/IndexUpdate.h"
#include "index/MailboxSearch.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/ScannedMailbox.h"
#include "tests/support/TempFiles.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <xapian.h>

namespace {

// Two emails in mbox form, each opened by a From line: both bodies hold narwhal, but only the
// second holds walrus, so a walrus search pins the second email (item 1).
const QByteArray kMailbox = "From a Mon Jan  1 00:00:00 2024\nSubject: first\n\nnarwhal\n"
                            "\nFrom b Mon Jan  1 00:00:00 2024\nSubject: second\n\nnarwhal walrus\n";

// Every mailbox is scanned under the display name box. The run flag is a constant 1, so this
// update is never told to stop or pause.
mailindex::IndexUpdate Index(const QString& path)
{
    CFrameMembers frame;
    RecordingFrame ui;
    AddScannedMailbox(frame, ui, path, QStringLiteral("box"));
    const std::atomic<int> running{1};
    return mailindex::UpdateMailboxIndex(frame.m_vecScannedFiles.back(), running, ui);
}

void ForEachIndexFile(const QString& folder, const std::function<void(QFile&)>& damage)
{
    // Only plain files directly inside the folder are damaged; subfolders are skipped. An ASSERT
    // failure here returns from this helper only, though gtest still records it.
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        damage(file);
    }
}

struct Damage {
    const char* what;
    std::function<void(const QString& folder, const TempFiles& files)> apply;
};

const Damage kDamages[] = {
    {"garbage over every file",
        [](const QString& folder, const TempFiles&) {
            // The file is open at offset 0, so writing size() bytes overwrites all of it with one
            // repeated byte and keeps its length.
            ForEachIndexFile(folder, [](QFile& file) { file.write(QByteArray(file.size(), '\xA5')); });
        }},
    {"every file cut in half",
        [](const QString& folder, const TempFiles&) {
            // Integer division: a 9-byte file keeps 4 bytes, and a 1-byte file becomes empty.
            ForEachIndexFile(folder, [](QFile& file) { file.resize(file.size() / 2); });
        }},
    {"random bytes in the middle of every file",
        [](const QString& folder, const TempFiles&) {
            ForEachIndexFile(folder, [](QFile& file) {
                file.seek(file.size() / 2);
                // The length is passed explicitly because the literal holds a zero byte that would
                // end a plain C string; 14 covers its 13 characters plus the terminator.
                file.write("\x01\xFF\x7F\x00\x80 hostile", 14);
            });
        }},
    {"the index of another mailbox",
        [](const QString& folder, const TempFiles& files) {
            // The other mailbox holds kMailbox twice, giving four emails that all contain narwhal.
            // A search trusting this index would give 4 hits, which the 0-or-2 check on the first
            // search rejects.
            const QString other = files.WriteFile(QStringLiteral("other.mbox"), kMailbox + "\n" + kMailbox);
            ASSERT_TRUE(Index(other).ok);
            ASSERT_TRUE(QDir(folder).removeRecursively());
            // The old folder must be gone for the rename to succeed; the foreign index files then
            // sit at this mailbox's index path.
            ASSERT_TRUE(QDir().rename(mailindex::IndexFolderOf(other), folder));
        }},
    {"a plain file",
        [](const QString& folder, const TempFiles&) {
            ASSERT_TRUE(QDir(folder).removeRecursively());
            // Opening for writing creates an empty regular file where the index folder was.
            QFile file(folder);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }},
    {"a link to a folder of the user's",
        [](const QString& folder, const TempFiles& files) {
            ASSERT_TRUE(QDir(folder).removeRecursively());
            files.WriteFile(QStringLiteral("precious/keep.txt"), "keep");
            // The index path becomes a link to a folder holding a user file; the last test checks
            // that an update does not follow such a link.
            ASSERT_TRUE(QFile::link(files.Path(QStringLiteral("precious")), folder));
        }},
};

TEST(IndexDamage, DamagedForeignOrMisplacedIndexIsRebuiltNeverTrusted)
{
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        TempFiles files;
        const QString path = files.WriteFile(QStringLiteral("box.mbox"), kMailbox);
        ASSERT_TRUE(Index(path).ok);
        // Damage is applied only after a successful first index, so every case starts from a valid
        // index.
        damage.apply(mailindex::IndexFolderOf(path), files);

        const mailindex::SearchOutcome before = mailindex::SearchMailboxes(QStringLiteral("narwhal"), {path});
        // The damaged index may be refused (no hits) or still yield both narwhal emails, but never
        // a count such as 1 or 4.
        EXPECT_TRUE(before.hits.empty() || before.hits.size() == 2u);
        const mailindex::IndexUpdate update = Index(path);
        EXPECT_TRUE(update.ok) << update.error.toStdString();
        // rebuilt together with added 2 means both emails were indexed from scratch rather than
        // appended to what was there.
        EXPECT_TRUE(update.rebuilt);
        EXPECT_EQ(update.added, 2);
        const mailindex::SearchOutcome after = mailindex::SearchMailboxes(QStringLiteral("walrus"), {path});
        ASSERT_EQ(after.hits.size(), 1u);
        // nItemData counts emails from 0 in file order, so 1 is the second email.
        EXPECT_EQ(after.hits[0].nItemData, 1);
        EXPECT_TRUE(after.notIndexed.isEmpty());
    }
}

// Sets (or with an empty value removes) the row of the second email right in the index.
void SetSecondRow(const QString& folder, const std::string& row)
{
    // DB_OPEN opens an existing database and throws if there is none.
    Xapian::WritableDatabase db(folder.toStdString(), Xapian::DB_OPEN);
    Xapian::Document document = db.get_document(2);
    if (row.empty())
        document.remove_value(mailindex::IndexTerms::kRowSlot);
    else
        document.add_value(mailindex::IndexTerms::kRowSlot, row);
    db.replace_document(2, document);
    // commit makes the changed value visible to the separate readers opened by search and listing.
    db.commit();
}

TEST(IndexDamage, RowThatIsNotOursIsRefusedBySearchAndListing)
{
    using namespace std::string_literals;
    // The s suffix makes std::string literals, so embedded zero bytes survive. The literal is
    // split before 1 and 2 because \0 followed by a digit would be read as one octal escape. Each
    // case breaks one part of a row built from a leading tag, four text fields and a 0/1 mark.
    const std::pair<const char*, std::string> kRows[] = {
        {"no row", ""},
        {"a field short", "R1\0to\0from\0subject\0"s},
        {"a field too many", "R1\0to\0from\0subject\0date\0" "1\0extra"s},
        {"a mark other than 0 or 1", "R1\0to\0from\0subject\0date\0" "2"s},
        {"another magic", "R9\0to\0from\0subject\0date\0" "1"s},
        {"no separators", std::string(100000, 'R')},
    };
    for (const auto& [what, row] : kRows) {
        SCOPED_TRACE(what);
        TempFiles files;
        const QString path = files.WriteFile(QStringLiteral("box.mbox"), kMailbox);
        ASSERT_TRUE(Index(path).ok);
        std::vector<display::EmailRow> rows;
        // Filling rows first lets the later empty check show that a refused read clears the vector
        // rather than leaving old rows.
        ASSERT_TRUE(mailindex::ReadCurrentIndexRows(path, 2, rows));
        SetSecondRow(mailindex::IndexFolderOf(path), row);

        const mailindex::SearchOutcome first = mailindex::SearchMailboxes(QStringLiteral("first"), {path});
        // A query matching only the intact first email still gets its hit.
        EXPECT_EQ(first.hits.size(), 1u);
        const mailindex::SearchOutcome both = mailindex::SearchMailboxes(QStringLiteral("narwhal"), {path});
        EXPECT_TRUE(both.hits.empty());
        // A query that reaches the bad row fails for the whole mailbox: it returns no hits, and
        // the mailbox is reported as not indexed.
        EXPECT_EQ(both.notIndexed, QStringList{path});
        EXPECT_FALSE(mailindex::ReadCurrentIndexRows(path, 2, rows));
        EXPECT_TRUE(rows.empty());

        // The next update builds it again instead of trusting it, though the mailbox is unchanged.
        const mailindex::IndexUpdate again = Index(path);
        EXPECT_TRUE(again.ok);
        EXPECT_TRUE(again.rebuilt);
        EXPECT_EQ(mailindex::SearchMailboxes(QStringLiteral("narwhal"), {path}).hits.size(), 2u);
        EXPECT_TRUE(mailindex::ReadCurrentIndexRows(path, 2, rows));
    }
}

TEST(IndexDamage, LinkInPlaceOfTheIndexIsRemovedNotFollowed)
{
    TempFiles files;
    const QString path = files.WriteFile(QStringLiteral("box.mbox"), kMailbox);
    const QString folder = mailindex::IndexFolderOf(path);
    // The parent of the index folder is created so the link can sit at the index path before any
    // update has run.
    QDir().mkpath(QFileInfo(folder).path());
    files.WriteFile(QStringLiteral("precious/keep.txt"), "keep");
    ASSERT_TRUE(QFile::link(files.Path(QStringLiteral("precious")), folder));
    ASSERT_TRUE(Index(path).ok);
    EXPECT_TRUE(QFile::exists(files.Path(QStringLiteral("precious/keep.txt"))));
    // The update replaced the link with a real folder and left the linked folder's file in place.
    EXPECT_FALSE(QFileInfo(folder).isSymLink());
}

} // namespace
