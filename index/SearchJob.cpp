/*
 * Runs a search over the indexes of scanned files from the UI thread and shows the hits in the
 * email list. The chosen entries give the paths and the email total, SearchMailboxes answers, and
 * each hit's nMailbox, an index into the searched paths, is turned back into its scanned-file
 * entry, which MakeResultMailboxCurrent later takes.
 */
#include "index/SearchJob.h"

#include "index/MailboxSearch.h"
#include "jobs/ProcessGuard.h"
#include "scan/ScannedFiles.h"

namespace mailindex {

namespace {

// Positions in the scanned-file list of the files to search.
std::vector<int> SearchedFiles(jobs::JobContext& ctx, bool checkedOnly)
{
    std::vector<int> files;
    if (checkedOnly) {
        // CheckedFileNumbers are 1-based, so file number 3 is entry 2.
        for (const int64_t number : ctx.ui.CheckedFileNumbers())
            files.push_back(static_cast<int>(number - 1));
    } else {
        for (size_t k = 0; k < ctx.frame.m_vecScannedFiles.size(); ++k)
            files.push_back(static_cast<int>(k));
    }
    return files;
}

QString Caption(const QString& query, const SearchOutcome& outcome, int mailboxes, qint64 emails)
{
    QString caption = QStringLiteral("\"%1\": %2 found in %3 mailbox(es)").arg(query).arg(outcome.hits.size()).arg(mailboxes);
    if (!outcome.notIndexed.isEmpty())
        caption += QStringLiteral(" (%1 of %2 e-mails indexed yet)").arg(outcome.nIndexed).arg(emails);
    return caption;
}

} // namespace

bool OnSearchMailboxes(jobs::JobContext& ctx, const QString& query, bool checkedOnly)
{
    if (jobs::RefuseWhileRunning(ctx))
        return false;
    const std::vector<int> files = SearchedFiles(ctx, checkedOnly);
    QStringList paths;
    qint64 emails = 0;
    for (const int k : files) {
        const ScannedFileEntry& entry = ctx.frame.m_vecScannedFiles[static_cast<size_t>(k)];
        paths << entry.strPath;
        // An entry without a scanner adds no emails to the total the caption reports.
        emails += entry.pScanner ? static_cast<qint64>(scan::MessageCount(entry.pScanner->m_offsets)) : 0;
    }
    SearchOutcome outcome = SearchMailboxes(query, paths);
    // A query that does not parse shows the box and leaves the list as it was, since nothing is
    // cleared before this point.
    if (!outcome.error.isEmpty()) {
        ctx.ui.MessageBox(QStringLiteral("The search cannot be read: ") + outcome.error);
        return false;
    }
    // With files {2, 5}, a hit from mailbox 1 becomes entry 5.
    for (display::EmailRow& row : outcome.hits)
        row.nMailbox = files[static_cast<size_t>(row.nMailbox)];
    ctx.ui.ListDeleteAll();
    // Built before the hits are moved out, since the caption reads their count.
    const QString caption = Caption(query, outcome, static_cast<int>(paths.size()), emails);
    ctx.ui.ListAppendRows(std::move(outcome.hits));
    ctx.ui.SetCaptionText(caption);
    return true;
}

void MakeResultMailboxCurrent(jobs::JobContext& ctx, int nMailbox)
{
    // A number outside the entries leaves the current file unchanged.
    if (nMailbox < 0 || static_cast<size_t>(nMailbox) >= ctx.frame.m_vecScannedFiles.size())
        return;
    const ScannedFileEntry& entry = ctx.frame.m_vecScannedFiles[static_cast<size_t>(nMailbox)];
    ctx.frame.m_pCurScanner = entry.pScanner.get();
    ctx.app.m_strCurrentFile = entry.strPath;
    ctx.frame.m_bCurIsImm = entry.bIsImm;
    ctx.frame.m_bCurHasAttachments = entry.bHasAttachments;
}

} // namespace mailindex
