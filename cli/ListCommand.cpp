/*
 * Handles the list command. It picks a folder item either by loading snapshot IN and taking its
 * N-th file, or by scanning one FILE. It then starts the show-folder-mails job and runs its thread
 * body here, with rows read from the current index. The frame streams each batch to a RowPrinter
 * that writes JSON lines. Status is 2 for usage errors and 1 for an unopened file or a busy job.
 */
#include "cli/CommandTable.h"
#include "cli/JsonText.h"

#include "display/EmailListLoader.h"
#include "index/IndexReader.h"
#include "persist/SnapshotCommands.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace cli {

namespace {

// The folder item of the n-th (1-based) file of the snapshot IN; kNoTreeItem with status set on failure.
jobs::HTreeItem SnapshotFolder(CliSession& session, const QStringList& args, int& status)
{
    // value(2) is empty when missing, so numeric stays false and the check below fails.
    bool numeric = false;
    const qlonglong n = args.value(2).toLongLong(&numeric);
    if (args.size() != 3 || !numeric || n < 1) {
        status = Fail(2, QStringLiteral("list --snapshot needs IN and a file number N from 1"));
        return jobs::kNoTreeItem;
    }
    // The chosen file answers ChooseSnapshotToLoad, so the snapshot is loaded without a dialog.
    session.Frame().SetChosenFile(CliSession::AbsolutePath(args[1]));
    // Only FileFailed stops here; on any other outcome the folder lookup decides.
    if (persist::OnLoadSnapshot(session.Context()) == persist::SnapshotOutcome::FileFailed) {
        status = Fail(1, QStringLiteral("cannot open ") + args[1]);
        return jobs::kNoTreeItem;
    }
    // N 1 gives FolderItem(0).
    const jobs::HTreeItem folder = session.Frame().FolderItem(size_t(n - 1));
    // An N past the files in the snapshot is a usage error, status 2.
    if (folder == jobs::kNoTreeItem)
        status = Fail(2, QStringLiteral("the snapshot has no listed file %1").arg(n));
    return folder;
}

jobs::HTreeItem ScannedFolder(CliSession& session, const QStringList& args, int& status)
{
    if (args.size() != 1) {
        status = Fail(2, QStringLiteral("list needs exactly one FILE"));
        return jobs::kNoTreeItem;
    }
    // A scanned file with no folder item is treated as one that could not be opened.
    session.Scan({CliSession::AbsolutePath(args[0])});
    const jobs::HTreeItem folder = session.Frame().FolderItem(0);
    if (folder == jobs::kNoTreeItem)
        status = Fail(1, QStringLiteral("cannot open ") + args[0]);
    return folder;
}

// Writes rows as JSON lines, numbered on from the rows written before.
class RowPrinter {
public:
    void Print(const std::vector<display::EmailRow>& rows)
    {
        // The buffer is reused for each batch so it is not reallocated.
        m_out.resize(0); // keeps the capacity
        for (const display::EmailRow& row : rows) {
            Append("{\"row\":");
            // m_next carries over between Print calls, so rows are numbered consecutively from 0
            // across every batch.
            AppendNumber(m_next++);
            Append(",\"index\":");
            AppendNumber(row.nItemData);
            Append(",\"name\":");
            AppendJsonString(m_out, row.strName);
            Append(",\"to\":");
            AppendJsonString(m_out, row.strTo);
            Append(",\"from\":");
            AppendJsonString(m_out, row.strFrom);
            Append(",\"subject\":");
            AppendJsonString(m_out, row.strSubject);
            Append(",\"date\":");
            AppendJsonString(m_out, row.strDate);
            Append(row.bHasAttachment ? ",\"attachment\":1}\n" : ",\"attachment\":0}\n");
        }
        std::fwrite(m_out.constData(), 1, size_t(m_out.size()), stdout);
    }

private:
    void Append(std::string_view text)
    {
        const qsizetype at = m_out.size();
        m_out.resize(at + qsizetype(text.size()));
        std::memcpy(m_out.data() + at, text.data(), text.size());
    }

    void AppendNumber(int64_t number)
    {
        char digits[24];
        // 24 bytes hold any int64 with its sign. ptr minus digits is the length, so -42 gives 3.
        Append(std::string_view(digits, size_t(std::to_chars(digits, digits + sizeof digits, number).ptr - digits)));
    }

    int64_t m_next = 0;
    QByteArray m_out;
};

} // namespace

int RunListCommand(CliSession& session, const QStringList& args)
{
    int status = 0;
    const bool fromSnapshot = !args.isEmpty() && args[0] == QLatin1String("--snapshot");
    const jobs::HTreeItem folder = fromSnapshot ? SnapshotFolder(session, args, status) : ScannedFolder(session, args, status);
    if (folder == jobs::kNoTreeItem)
        return status;
    // A false return means the job was refused, reported as status 1.
    if (!display::OnShowFolderMails(session.Context(), folder))
        return Fail(1, QStringLiteral("another job is running"));
    // Rows are written while the next ones are read, and none waits in memory for the end.
    RowPrinter printer;
    // The sink is installed before the thread body runs, so the rows it appends go to the printer
    // instead of m_rows.
    session.Frame().StreamRows([&printer](const std::vector<display::EmailRow>& rows) { printer.Print(rows); });
    // The thread body runs on this thread, so the command returns only after every row is printed.
    display::ShowFolderMailsThread(session.Context(), mailindex::ReadCurrentIndexRows);
    // Print writes without flushing; output is flushed once here.
    std::fflush(stdout);
    return 0;
}

} // namespace cli
