/*
 * Checks that the email list shown from a mailbox's index matches, field by field, the list read
 * from the mailbox file. It also checks that a mailbox grown since indexing is listed from the
 * file. Listing owns one scanned mailbox together with the app, frame and job context the list job
 * needs. Rows runs the list job with or without a stored-rows source and reports whether the index
 * supplied the rows; Index must have run first for the index to be used.
 */
#include "display/EmailListLoader.h"
#include "index/IndexReader.h"
#include "index/IndexUpdate.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/ScannedMailbox.h"
#include "tests/support/TempFiles.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray KnownMailbox()
{
    // The fixture path is built from an environment variable naming the source folder. EXPECT is
    // used rather than ASSERT because the function returns a value, so a missing file yields empty
    // bytes.
    QFile file(qEnvironmentVariable("ORLANDA_SOURCE_DIR") + QStringLiteral("/tests/index/fixtures/known.mbox"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// A scanned mailbox with the list job's shared state: it is indexed, then listed with or without its index.
class Listing {
public:
    explicit Listing(const QString& path)
    {
        // The list job's temporary path points into this object's own temporary folder.
        m_app.m_strTempPath = m_temp.Folder();
        m_folder = AddScannedMailbox(m_frame, m_ui, path, path.section(u'/', -1));
    }

    bool Index()
    {
        const std::atomic<int> running{1};
        RecordingFrame ui;
        // Progress goes to a separate RecordingFrame, so indexing calls never mix with the rows
        // recorded in m_ui.
        return mailindex::UpdateMailboxIndex(m_frame.m_vecScannedFiles.back(), running, ui).ok;
    }

    // The rows the list job shows; fromIndex tells whether they came from the index.
    std::vector<display::EmailRow> Rows(bool useIndex, bool& fromIndex)
    {
        fromIndex = false;
        const display::StoredRowsSource stored = [&](const QString& path, int64_t emails, std::vector<display::EmailRow>& rows) {
            // The assignment both records and returns the reader's result, so fromIndex is true
            // only when the index supplied the rows.
            return fromIndex = mailindex::ReadCurrentIndexRows(path, emails, rows);
        };
        // m_ui keeps recording across calls, so rows from any earlier listing are cleared first.
        m_ui.ListDeleteAll();
        EXPECT_TRUE(display::OnShowFolderMails(m_ctx, m_folder));
        // An empty StoredRowsSource gives the job no index to ask, so it reads the file.
        EXPECT_EQ(display::ShowFolderMailsThread(m_ctx, useIndex ? stored : display::StoredRowsSource()), 1);
        return m_ui.Rows();
    }

private:
    TempFiles m_temp;
    CAppMembers m_app;
    CFrameMembers m_frame;
    RecordingFrame m_ui;
    // Declared after m_app, m_frame and m_ui because it holds them, and members are built in
    // declaration order.
    jobs::JobContext m_ctx{m_app, m_frame, m_ui};
    jobs::HTreeItem m_folder = jobs::kNoTreeItem;
};

void ExpectSameRows(const std::vector<display::EmailRow>& got, const std::vector<display::EmailRow>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].strName, want[i].strName);
        EXPECT_EQ(got[i].strTo, want[i].strTo);
        EXPECT_EQ(got[i].strFrom, want[i].strFrom);
        EXPECT_EQ(got[i].strSubject, want[i].strSubject);
        EXPECT_EQ(got[i].strDate, want[i].strDate);
        EXPECT_EQ(got[i].bHasAttachment, want[i].bHasAttachment);
        EXPECT_EQ(got[i].nItemData, want[i].nItemData);
    }
}

struct MailboxCase {
    const char* name;
    QByteArray bytes;
};

TEST(IndexList, RowsFromTheIndexAreTheRowsReadFromTheFile)
{
    // A subject longer than a row keeps, and .imm emails whose fields come from raw lines and markers.
    const QByteArray longSubject = QByteArray("word ").repeated(20000);
    const MailboxCase cases[] = {
        {"known.mbox", KnownMailbox()},
        {"long.mbox", "From a Mon Jan  1 00:00:00 2024\nSubject: " + longSubject + "\nTo: t@x\n\nbody\n"},
        {"box.imm",
            "MIME-Version: 1.0\r\nSubject: First\r\n\r\nFrom: raw sender\r\n[%ImFilePath%]C:\\a\\one.pdf\r\n"
            "\nMIME-Version: 1.0\r\nSubject: Second\r\nTo: t@x\r\nFrom: f@x\r\n\r\nplain\r\n"},
    };
    TempFiles files;
    for (const MailboxCase& mailbox : cases) {
        SCOPED_TRACE(mailbox.name);
        Listing listing(files.WriteFile(QString::fromLatin1(mailbox.name), mailbox.bytes));
        bool fromIndex = false;
        const std::vector<display::EmailRow> fromFile = listing.Rows(false, fromIndex);
        ASSERT_FALSE(fromFile.empty());
        ASSERT_TRUE(listing.Index());
        ExpectSameRows(listing.Rows(true, fromIndex), fromFile);
        EXPECT_TRUE(fromIndex);
    }
}

TEST(IndexList, MailboxChangedSinceItsIndexIsReadFromTheFile)
{
    TempFiles files;
    const QString path = files.WriteFile(QStringLiteral("grow.mbox"), KnownMailbox());
    // Indexes through a temporary Listing; the new Listing below scans the rewritten file afresh.
    ASSERT_TRUE(Listing(path).Index());
    files.WriteFile(QStringLiteral("grow.mbox"),
        KnownMailbox() + "\nFrom z Mon Jan  1 00:00:00 2024\nSubject: appended walrus\n\nwalrus\n");
    Listing listing(path);
    bool fromIndex = true;
    const std::vector<display::EmailRow> rows = listing.Rows(true, fromIndex);
    EXPECT_FALSE(fromIndex);
    // The six fixture emails plus the appended one; the last row had to come from the file.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows.back().strSubject, QStringLiteral("appended walrus"));
}

} // namespace
