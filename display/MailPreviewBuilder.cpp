#include "display/MailPreviewBuilder.h"

#include "display/AttachmentNames.h"
#include "display/BlankPreviewPage.h"
#include "display/DisplayLog_p.h"
#include "display/EmailOutline.h"
#include "display/EmailSummary.h"
#include "display/ForceHtmlContentType_p.h"
#include "display/ImmMarkers.h"
#include "display/PreviewHeaders.h"
#include "display/TempNames_p.h"
#include "jobs/ProcessGuard.h"
#include "platform/TempFolder.h"
#include "jobs/JobTempFolder.h"
#include "scan/ScannedFileEntry.h"

#include <QFile>
#include <new>

namespace display {

namespace {

// Slice bounds of email i without the line break before its separator line; false for an index outside
// the offset table.
bool PreviewSlice(const MboxFileScanner& scanner, int64_t i, uint64_t& start, uint64_t& end)
{
    if (i < 0 || i + 1 >= static_cast<int64_t>(scanner.m_offsets.size()))
        return false;
    start = scanner.m_offsets[i];
    end = scanner.m_offsets[i + 1];
    char head[2] = {0, 0};
    const int64_t got = end > start ? scanner.ReadAt(start, head, std::min<uint64_t>(2, end - start)) : 0;
    // A CR alone (an old Mac mailbox) is one line break; skipping two bytes there would eat the "F" of "From ".
    const uint64_t skip = got < 1 ? 0 : head[0] == '\n' ? 1 : head[0] != '\r' ? 0 : got == 2 && head[1] == '\n' ? 2 : 1;
    start += skip;
    return true;
}

QStringList AttachmentRows(bool bIsImm, const QStringList& names, const QStringList& immAttachments)
{
    if (!bIsImm)
        return names;
    QStringList rows;
    for (const QString& entry : immAttachments)
        rows.append(ImmAttachmentRow(entry));
    return rows;
}

// Writes the email into the preview file piece by piece, with its forced Content-Type line where it has one.
bool CopyIntoPreviewFile(const MailRange& email, const ForcedContentType& forced, QFile& file)
{
    const auto write = [&file](QByteArrayView piece) { return file.write(piece.data(), piece.size()) == piece.size(); };
    if (forced.from < 0)
        return email.ForEachChunk(0, email.Size(), write);
    return email.ForEachChunk(0, uint64_t(forced.from), write) && write(forced.line)
        && email.ForEachChunk(uint64_t(forced.to), email.Size(), write);
}

// Steps after the blank page is shown; false when the preview file cannot be made. The email is never read
// whole: it is copied in pieces, and the headers and names come from the preview file's outline.
bool BuildPreview(jobs::JobContext& ctx, const QString& tempFolder, MboxFileScanner& scanner, int64_t i)
{
    const bool bIsImm = ctx.frame.m_bCurIsImm;
    QFile file;
    const QString path = CreateTempFile(tempFolder, QStringLiteral(".mht"), file);
    uint64_t start = 0;
    uint64_t end = 0;
    if (path.isEmpty() || !PreviewSlice(scanner, i, start, end))
        return false;
    const MailRange email(scanner, start, end);
    CopyIntoPreviewFile(email, bIsImm ? ForcedContentType{} : FindForcedContentType(email), file);
    file.close();
    if (bIsImm)
        CollectImFilePaths(email, scanner.m_vecImmAttachments);
    CFile written;
    if (!written.Open(path))
        return false;
    EmailOutline outline{MailRange(written, 0, written.GetLength())};
    const EmailSummary summary = SummaryOfMessage(outline.Message(), bIsImm, scanner.m_vecImmAttachments);
    ctx.ui.SetPreviewHeaders({summary.strSubject, summary.strFrom, summary.strTo, summary.strDate});

    const QStringList names = AttachmentNamesOfMessage(outline.Message());
    ctx.frame.m_strPreviewFile = path;
    ctx.ui.NavigatePreview(ctx.frame.m_strPreviewFile);
    const QStringList rows = AttachmentRows(bIsImm, names, scanner.m_vecImmAttachments);
    if (!rows.isEmpty())
        ctx.ui.AppendAttachmentRows(rows);
    scanner.m_vecImmAttachments.clear();
    ctx.ui.RepaintPreview();
    return true;
}

} // namespace

bool OnShowMailPreview(jobs::JobContext& ctx, int64_t row)
{
    if (!jobs::BeginJob(ctx))
        return false;
    ctx.frame.m_nPreviewIndex = row;
    ctx.ui.ClearPreview();
    return true;
}

int ShowMailPreviewThread(jobs::JobContext& ctx)
{
    const int64_t i = ctx.ui.ListGetItemData(ctx.frame.m_nPreviewIndex);
    MboxFileScanner* scanner = ctx.frame.m_pCurScanner;
    if (scanner)
        scanner->m_vecImmAttachments.clear();
    const QString temp = jobs::JobTempFolder(ctx);
    ctx.frame.m_strPreviewFile = CreateBlankPreviewPage(temp);
    ctx.ui.NavigatePreview(ctx.frame.m_strPreviewFile);
    ctx.ui.ShowPane(jobs::kFileViewerTab);
    ctx.ui.RepaintPreview();
    platform::EmptyFolder(temp);
    if (scanner) {
        try {
            BuildPreview(ctx, temp, *scanner, i);
        } catch (const std::bad_alloc&) {
            qCWarning(lcDisplay) << "email" << i << "too large to preview";
            scanner->m_vecImmAttachments.clear();
        }
    }
    ctx.app.g_bProcessRunning.Release();
    return 1;
}

} // namespace display
