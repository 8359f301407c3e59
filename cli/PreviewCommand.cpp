/*
 * Handles the preview command. It checks the arguments, refuses an output that is the mailbox
 * itself, scans the one FILE and checks INDEX against its message count. It then makes that file
 * the current one with a single list row, so the preview job builds the email's preview file. That
 * file is copied to PATH, and the headers and attachment names the job handed to the frame are
 * printed as one JSON line.
 */
#include "cli/CommandTable.h"
#include "cli/JsonText.h"
#include "cli/OutputPath.h"

#include "display/MailPreviewBuilder.h"
#include "scan/ScannedFileEntry.h"

#include <QFile>
#include <cstdio>

namespace cli {

namespace {

// Builds the preview of email index of the only scanned file as the list row would, on this thread.
bool BuildPreview(CliSession& session, int64_t index)
{
    jobs::JobContext& ctx = session.Context();
    // The command scanned exactly one file, and the caller checked that it opened.
    const ScannedFileEntry& entry = ctx.frame.m_vecScannedFiles.front();
    // These current-file fields tell the preview job which file to read, as selecting its folder
    // would.
    ctx.frame.m_pCurScanner = entry.pScanner.get();
    ctx.frame.m_bCurIsImm = entry.bIsImm;
    ctx.frame.m_bCurHasAttachments = entry.bHasAttachments;
    display::EmailRow row;
    row.nItemData = index;
    // The list is left with a single row carrying index, so row 0 below stands for the requested
    // email.
    ctx.ui.ListDeleteAll();
    ctx.ui.ListAppendRows({row});
    if (!display::OnShowMailPreview(ctx, 0))
        return false;
    display::ShowMailPreviewThread(ctx);
    // The preview counts as built only when the preview file ends in .mht.
    return ctx.frame.m_strPreviewFile.endsWith(QStringLiteral(".mht"));
}

void PrintPreview(const display::PreviewHeaders& headers, const QStringList& attachments)
{
    QByteArray rows;
    for (const QString& name : attachments)
        rows += (rows.isEmpty() ? "" : ",") + JsonString(name);
    const QByteArray line = "{\"subject\":" + JsonString(headers.strSubject) + ",\"from\":"
        + JsonString(headers.strFrom) + ",\"to\":" + JsonString(headers.strTo) + ",\"date\":"
        + JsonString(headers.strDate) + ",\"attachments\":[" + rows + "]}\n";
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

} // namespace

int RunPreviewCommand(CliSession& session, const QStringList& args)
{
    bool numeric = false;
    // value(1) is empty when missing, so numeric is false.
    const qlonglong index = args.value(1).toLongLong(&numeric);
    if (args.size() != 4 || args[2] != QLatin1String("--out") || !numeric)
        return Fail(2, QStringLiteral("preview needs FILE INDEX --out PATH"));
    // Checked before scanning, so an output naming the mailbox is refused before anything is
    // written.
    if (IsOneOfTheInputs(CliSession::AbsolutePath(args[3]), {CliSession::AbsolutePath(args[0])}))
        return Fail(2, QStringLiteral("--out must not be the mailbox ") + args[0]);
    session.Scan({CliSession::AbsolutePath(args[0])});
    const auto& entries = session.Context().frame.m_vecScannedFiles;
    if (entries.empty() || !entries.front().pScanner->IsOpen())
        return Fail(1, QStringLiteral("cannot open ") + args[0]);
    // There is one offset more than there are emails: 11 offsets give 10 emails with indexes 0 to
    // 9.
    const int64_t count = int64_t(entries.front().pScanner->m_offsets.size()) - 1;
    if (index < 0 || index >= count)
        return Fail(2, QStringLiteral("INDEX %1 is outside 0 to %2").arg(index).arg(count - 1));
    if (!BuildPreview(session, index))
        return Fail(1, QStringLiteral("the preview file could not be written"));
    const QString out = CliSession::AbsolutePath(args[3]);
    // An existing file is removed first because QFile::copy does not overwrite.
    QFile::remove(out);
    if (!QFile::copy(session.Context().frame.m_strPreviewFile, out))
        return Fail(1, QStringLiteral("cannot write ") + args[3]);
    // Headers and attachment names were stored in the frame by the preview job.
    PrintPreview(session.Frame().Headers(), session.Frame().AttachmentRows());
    return 0;
}

} // namespace cli
