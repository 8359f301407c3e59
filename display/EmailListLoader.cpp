#include "display/EmailListLoader.h"

#include "display/BlankPreviewPage.h"
#include "display/DisplayLog_p.h"
#include "display/EmailRow.h"
#include "display/EmailSlice.h"
#include "display/EmailSummary.h"
#include "display/HeaderText.h"
#include "display/ImmMarkers.h"
#include "jobs/OrderedChunks.h"
#include "jobs/ProcessGuard.h"
#include "platform/TempFolder.h"
#include "jobs/JobTempFolder.h"
#include "scan/ScannedFileEntry.h"

#include <QElapsedTimer>
#include <algorithm>
#include <new>
#include <optional>
#include <thread>
#include <utility>

namespace display {

namespace {

const QString kDoneText = QStringLiteral("Click on emails items to see preview.");

// Rows go to the window in batches the eye cannot tell from one-by-one: the first at once, then every
// 50 ms, or sooner once 8192 rows wait. Each batch costs the window an insert, a caption and a progress
// update, so smaller batches of fast-coming rows would keep it busier than the listing itself.
constexpr size_t kBatchRows = 8192;
constexpr qint64 kBatchMilliseconds = 50;

class RowBatcher {
public:
    RowBatcher(IMainFrame& ui, const QString& name, int64_t total) : m_ui(ui), m_name(name), m_total(total)
    {
        m_timer.start();
    }

    void Add(EmailRow row) { m_rows.push_back(std::move(row)); }

    bool Due() const
    {
        return !m_rows.empty()
            && (m_sent == 0 || m_rows.size() >= kBatchRows || m_timer.elapsed() >= kBatchMilliseconds);
    }

    // Sends the pending rows, then the caption with the last row's index and the email count.
    void Flush()
    {
        if (m_rows.empty())
            return;
        const auto sent = static_cast<int64_t>(m_rows.size());
        m_ui.ListAppendRows(std::exchange(m_rows, {}));
        m_sent += sent;
        m_ui.SetCaptionText(QStringLiteral("%1 [%2 / %3]").arg(m_name).arg(m_sent - 1).arg(m_total));
        m_timer.restart();
    }

private:
    IMainFrame& m_ui;
    const QString& m_name;
    const int64_t m_total;
    std::vector<EmailRow> m_rows;
    int64_t m_sent = 0;
    QElapsedTimer m_timer;
};

// A list row keeps at most this much of a header value (the preview shows all of it).
constexpr qsizetype kRowValueLimit = 64 * 1024;

QString RowValue(QString&& value)
{
    if (value.size() <= kRowValueLimit)
        return std::move(value);
    // Never cut a surrogate pair in two.
    const qsizetype keep = value.at(kRowValueLimit - 1).isHighSurrogate() ? kRowValueLimit - 1 : kRowValueLimit;
    return value.first(keep) + QChar(0x2026);
}

// Rows read before go to the window in large batches: they are ready, only the window's inserts remain.
constexpr int64_t kStoredBatchRows = 16384;

// Sends the rows that stored keeps for the file at path; false when it has none for the file as it is now.
bool AppendStoredRows(
    jobs::JobContext& ctx, const StoredRowsSource& stored, const QString& path, const QString& name, int64_t total)
{
    std::vector<EmailRow> rows;
    if (!stored || !stored(path, total, rows) || static_cast<int64_t>(rows.size()) != total)
        return false;
    RowBatcher batcher(ctx.ui, name, total);
    for (int64_t i = 0; i < total && ctx.app.g_bProcessRunning.IsRunning(); ++i) {
        EmailRow& row = rows[size_t(i)];
        row.strName = name;
        row.strTo = RowValue(std::move(row.strTo));
        row.strFrom = RowValue(std::move(row.strFrom));
        row.strSubject = RowValue(std::move(row.strSubject));
        row.strDate = RowValue(std::move(row.strDate));
        row.nItemData = i;
        row.nMailbox = 0;
        batcher.Add(std::move(row));
        if ((i + 1) % kStoredBatchRows == 0) {
            batcher.Flush();
            ctx.ui.ProgressPos(i + 1);
        }
    }
    batcher.Flush();
    return true;
}

// Emails per task of a list worker: about this many bytes, so that small emails do not cost a hand-over
// each, but never so many that the first rows wait.
constexpr uint64_t kChunkBytes = 512 * 1024;
constexpr int64_t kMinChunkEmails = 64;
constexpr int64_t kMaxChunkEmails = 1024;

int64_t ChunkEmails(const MboxFileScanner& scanner, int64_t total)
{
    const uint64_t average = scanner.GetLength() / uint64_t(std::max<int64_t>(total, 1));
    return std::clamp(int64_t(kChunkBytes / std::max<uint64_t>(average, 1)), kMinChunkEmails, kMaxChunkEmails);
}

// The buffers a list worker reuses from email to email: the bytes of a run of emails read at once, an
// email read alone, the copy of its header lines and the markers of an .imm email.
struct ListBuffers {
    QByteArray run;
    QByteArray email;
    QByteArray headers;
    QStringList immAttachments;
};

// A run of mbox emails up to this size is read with one call instead of one per email.
constexpr uint64_t kRunReadBytes = uint64_t(4) << 20;

// The bytes of the emails [first, end) as one read, clipped to the file as a read of each would be.
class EmailRun {
public:
    // Reads the run into buffer when its emails lie in order within kRunReadBytes; otherwise each email
    // is read alone.
    EmailRun(const MboxFileScanner& scanner, int64_t first, int64_t end, QByteArray& buffer)
        : m_offsets(scanner.m_offsets)
    {
        for (int64_t i = first; i < end; ++i) {
            if (m_offsets[i] > m_offsets[i + 1])
                return;
        }
        const uint64_t length = scanner.GetLength();
        m_from = std::min(m_offsets[first], length);
        m_to = std::clamp(m_offsets[end], m_from, length);
        m_read = m_to - m_from <= kRunReadBytes && ReadEmailSlice(scanner, m_from, m_to, buffer);
        m_bytes = buffer;
    }

    bool IsRead() const { return m_read; }

    QByteArrayView Email(int64_t i) const
    {
        const uint64_t start = std::clamp(m_offsets[i], m_from, m_to);
        const uint64_t end = std::clamp(m_offsets[i + 1], start, m_to);
        return m_bytes.sliced(qsizetype(start - m_from), qsizetype(end - start));
    }

private:
    const MessageOffsetTable& m_offsets;
    uint64_t m_from = 0;
    uint64_t m_to = 0;
    bool m_read = false;
    QByteArrayView m_bytes;
};

// Reads email i (from run when it holds it) and builds its row; false when a buffer cannot be allocated.
bool ReadEmailRow(const MboxFileScanner& scanner, bool bIsImm, int64_t i, const std::optional<EmailRun>& run,
    ListBuffers& buffers, EmailRow& row)
{
    try {
        EmailSummary summary;
        if (run && run->IsRead()) {
            summary = ReadMboxEmailSummary(run->Email(i), buffers.headers);
        } else {
            if (!ReadEmailSlice(scanner, scanner.m_offsets[i], scanner.m_offsets[i + 1], buffers.email))
                return false;
            summary = bIsImm ? ReadImmEmailSummary(buffers.email, buffers.immAttachments)
                             : ReadMboxEmailSummary(buffers.email, buffers.headers);
            buffers.immAttachments.clear();
        }
        row.strTo = RowValue(std::move(summary.strTo));
        row.strFrom = RowValue(std::move(summary.strFrom));
        row.strSubject = RowValue(std::move(summary.strSubject));
        row.strDate = RowValue(std::move(summary.strDate));
        row.bHasAttachment = summary.bHasAttachment;
        row.nItemData = i;
        return true;
    } catch (const std::bad_alloc&) {
        qCWarning(lcDisplay) << "email" << i << "too large to list";
        buffers.immAttachments.clear();
        return false;
    }
}

// Adds one row per email in file order until the end or until the running flag is cleared. The rows are
// built on one worker per processor, each taking a run of emails; only their rows wait here for their turn.
void AppendEmailRows(jobs::JobContext& ctx, const MboxFileScanner& scanner, const QString& name, int64_t total)
{
    const bool bIsImm = ctx.frame.m_bCurIsImm;
    const jobs::BusyFlag& running = ctx.app.g_bProcessRunning;
    using Rows = std::vector<EmailRow>;
    jobs::OrderedChunks<Rows, ListBuffers> chunks(total, ChunkEmails(scanner, total), std::max(1u, std::thread::hardware_concurrency()),
        [&](int64_t first, int64_t end, ListBuffers& buffers, Rows& rows) {
            rows.reserve(size_t(end - first));
            // .imm emails are read one by one: their summary normalises the bytes in place.
            std::optional<EmailRun> run;
            if (!bIsImm)
                run.emplace(scanner, first, end, buffers.run);
            for (int64_t i = first; i < end; ++i) {
                if (!running.IsRunning())
                    return false;
                EmailRow row;
                row.strName = name;
                if (ReadEmailRow(scanner, bIsImm, i, run, buffers, row))
                    rows.push_back(std::move(row));
            }
            return true;
        });
    RowBatcher batcher(ctx.ui, name, total);
    Rows rows;
    int64_t next = 0;
    while (running.IsRunning() && chunks.Next(rows, next)) {
        for (EmailRow& row : rows)
            batcher.Add(std::move(row));
        if (batcher.Due()) {
            batcher.Flush();
            ctx.ui.ProgressPos(next);
        }
    }
    batcher.Flush();
}

// The clicked item's file entry, or null when the item is not a folder item of a scanned file.
ScannedFileEntry* FolderEntry(jobs::JobContext& ctx, QString& path)
{
    const jobs::HTreeItem parent = ctx.ui.TreeGetParent(ctx.frame.m_hClickedItem);
    if (parent == jobs::kNoTreeItem)
        return nullptr;
    path = ctx.ui.TreeGetItemText(parent);
    const int64_t k = ctx.ui.TreeGetItemData(ctx.frame.m_hClickedItem);
    if (k <= 0 || k > static_cast<int64_t>(ctx.frame.m_vecScannedFiles.size()))
        return nullptr;
    return &ctx.frame.m_vecScannedFiles[k - 1];
}

} // namespace

bool OnShowFolderMails(jobs::JobContext& ctx, jobs::HTreeItem item)
{
    ctx.frame.m_hClickedItem = item;
    if (jobs::IsJobRunning(ctx))
        ctx.ui.TreeReselectItem(item);
    if (!jobs::BeginJob(ctx))
        return false;
    const QString temp = jobs::JobTempFolder(ctx);
    platform::EmptyFolder(temp);
    ctx.ui.ClearPreview();
    ctx.frame.m_strPreviewFile.clear();
    ctx.frame.m_strPreviewFile = CreateBlankPreviewPage(temp);
    ctx.ui.NavigatePreview(ctx.frame.m_strPreviewFile);
    ctx.ui.ShowPane(jobs::kLogViewerTab);
    return true;
}

int ShowFolderMailsThread(jobs::JobContext& ctx, const StoredRowsSource& stored)
{
    QString path;
    ScannedFileEntry* entry = FolderEntry(ctx, path);
    if (!entry) {
        ctx.app.g_bProcessRunning.Release();
        return 0;
    }
    MboxFileScanner* scanner = entry->pScanner.get();
    ctx.frame.m_pCurScanner = scanner;
    ctx.app.m_strCurrentFile = entry->strPath;
    ctx.frame.m_bCurIsImm = entry->bIsImm;
    ctx.frame.m_bCurHasAttachments = entry->bHasAttachments;

    ctx.ui.ListDeleteAll();
    const QString name = scan::FileNameFromPath(path);
    ctx.ui.SetCaptionText(name);
    ctx.ui.OutputLine(QStringLiteral("Please wait while ") + name + QStringLiteral(" folder is scanning...."));
    ctx.ui.OutputLine(QStringLiteral("Displaying email items."));
    ctx.ui.ShowProgressBar(true);
    const int64_t n = scanner ? static_cast<int64_t>(scanner->m_offsets.size()) : 0;
    const int64_t total = n - 1;
    ctx.ui.ProgressRange(0, total);
    if (n > 1 && !AppendStoredRows(ctx, stored, entry->strPath, name, total))
        AppendEmailRows(ctx, *scanner, name, total);

    const int64_t count = ctx.ui.ListItemCount();
    if (count > 0) {
        ctx.ui.OutputLine(kDoneText);
        ctx.ui.SetCaptionText(QStringLiteral("%1 [%2]").arg(name).arg(count));
        ctx.ui.ListEnsureVisible(count - 1);
        ctx.ui.MessageBox(kDoneText);
    }
    ctx.ui.ProgressPos(total);
    ctx.ui.ShowProgressBar(false);
    ctx.app.g_bProcessRunning.Release();
    return 1;
}

} // namespace display
