#include "cli/CommandTable.h"
#include "cli/JsonText.h"

#include "display/EmailListLoader.h"
#include "persist/SnapshotCommands.h"

#include <cstdio>

namespace cli {

namespace {

// The folder item of the n-th (1-based) file of the snapshot IN; kNoTreeItem with status set on failure.
jobs::HTreeItem SnapshotFolder(CliSession& session, const QStringList& args, int& status)
{
    bool numeric = false;
    const qlonglong n = args.value(2).toLongLong(&numeric);
    if (args.size() != 3 || !numeric || n < 1) {
        status = Fail(2, QStringLiteral("list --snapshot needs IN and a file number N from 1"));
        return jobs::kNoTreeItem;
    }
    session.Frame().SetChosenFile(CliSession::AbsolutePath(args[1]));
    if (persist::OnLoadSnapshot(session.Context()) == persist::SnapshotOutcome::FileFailed) {
        status = Fail(1, QStringLiteral("cannot open ") + args[1]);
        return jobs::kNoTreeItem;
    }
    const jobs::HTreeItem folder = session.Frame().FolderItem(size_t(n - 1));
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
    session.Scan({CliSession::AbsolutePath(args[0])});
    const jobs::HTreeItem folder = session.Frame().FolderItem(0);
    if (folder == jobs::kNoTreeItem)
        status = Fail(1, QStringLiteral("cannot open ") + args[0]);
    return folder;
}

void PrintRows(const std::vector<display::EmailRow>& rows)
{
    QByteArray line;
    for (size_t r = 0; r < rows.size(); ++r) {
        const display::EmailRow& row = rows[r];
        line.resize(0); // keeps the capacity
        line += "{\"row\":";
        line += QByteArray::number(qulonglong(r));
        line += ",\"index\":";
        line += QByteArray::number(row.nItemData);
        line += ",\"name\":";
        AppendJsonString(line, row.strName);
        line += ",\"to\":";
        AppendJsonString(line, row.strTo);
        line += ",\"from\":";
        AppendJsonString(line, row.strFrom);
        line += ",\"subject\":";
        AppendJsonString(line, row.strSubject);
        line += ",\"date\":";
        AppendJsonString(line, row.strDate);
        line += row.bHasAttachment ? ",\"attachment\":1}\n" : ",\"attachment\":0}\n";
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    }
    std::fflush(stdout);
}

} // namespace

int RunListCommand(CliSession& session, const QStringList& args)
{
    int status = 0;
    const bool fromSnapshot = !args.isEmpty() && args[0] == QLatin1String("--snapshot");
    const jobs::HTreeItem folder = fromSnapshot ? SnapshotFolder(session, args, status) : ScannedFolder(session, args, status);
    if (folder == jobs::kNoTreeItem)
        return status;
    if (!display::OnShowFolderMails(session.Context(), folder))
        return Fail(1, QStringLiteral("another job is running"));
    display::ShowFolderMailsThread(session.Context());
    PrintRows(session.Frame().Rows());
    return 0;
}

} // namespace cli
