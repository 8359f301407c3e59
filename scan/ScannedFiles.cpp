/*
 * Holds the scan job's helpers for the frame's list of scanned files and the tree items that show
 * them. Each new scanner is moved into its list entry, and m_pCurScanner points at the most
 * recently added one until DiscardScannedFiles clears both.
 */
#include "scan/ScannedFiles.h"

#include "platform/NativePath.h"

namespace scan {

namespace {
constexpr int kFolderImage = 0;
} // namespace

QString FileNameFromPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // A path without "/" gives an empty name, so its folder item reads just "(count)".
    return slash < 0 ? QString() : platform::ReadablePath(path.mid(slash + 1));
}

uint64_t MessageCount(const MessageOffsetTable& offsets)
{
    // The table holds the start entry 0, one entry per later message and the length entry. A
    // completed scan with no match gives [0, length], which is 1 message, and an empty file gives
    // only the length entry, which is 0 messages.
    return offsets.empty() ? 0 : offsets.size() - 1;
}

QString ImmAttachmentsFolder(const QString& path)
{
    // With no "/" the index -1 is clamped to 0, so "a.imm" gives "/Attachments/" and "d/a.imm"
    // gives "d/Attachments/".
    return path.left(qMax<qsizetype>(path.lastIndexOf(u'/'), 0)) + QStringLiteral("/Attachments/");
}

MboxFileScanner& AddScannedFile(jobs::JobContext& ctx, const QString& path)
{
    auto scanner = std::make_unique<MboxFileScanner>();
    scanner->m_hWndNotify = &ctx.ui;
    // OnStopCommand reads this pointer to stop the scanner while it scans.
    ctx.frame.m_pCurScanner = scanner.get();
    ctx.frame.m_bCurIsImm = path.endsWith(QStringLiteral(".imm"), Qt::CaseSensitive);
    ctx.frame.m_bCurHasAttachments = false;
    if (ctx.frame.m_bCurIsImm) {
        scanner->m_strAttachmentsFolder = ImmAttachmentsFolder(path);
        ctx.frame.m_bCurHasAttachments = platform::PathIsFolder(scanner->m_strAttachmentsFolder);
    }
    // The reference is taken before the move, because scanner no longer holds the object
    // afterwards.
    MboxFileScanner& added = *scanner;
    ctx.frame.m_vecScannedFiles.push_back(
        {std::move(scanner), path, ctx.frame.m_bCurIsImm, ctx.frame.m_bCurHasAttachments});
    return added;
}

jobs::HTreeItem InsertFileItem(jobs::JobContext& ctx, const QString& path, int image)
{
    const jobs::HTreeItem item = ctx.ui.TreeInsertItem(jobs::kNoTreeItem, path, image, image);
    ctx.ui.TreeSetItemData(item, ctx.frame.m_nFileCount);
    ctx.ui.TreeSetCheck(item, true);
    return item;
}

void InsertFolderItem(jobs::JobContext& ctx, jobs::HTreeItem fileItem, const QString& path, uint64_t count)
{
    const QString label = FileNameFromPath(path) + u'(' + QString::number(count) + u')';
    const jobs::HTreeItem item = ctx.ui.TreeInsertItem(fileItem, label, kFolderImage, kFolderImage);
    ctx.ui.TreeSetItemData(item, ctx.frame.m_nFileCount);
    ctx.ui.TreeSetCheck(item, true);
    ctx.ui.TreeExpand(fileItem);
}

void DiscardScannedFiles(CFrameMembers& frame)
{
    // The pointer is cleared before the list, so it does not point at a destroyed scanner.
    frame.m_pCurScanner = nullptr;
    frame.m_vecScannedFiles.clear();
}

} // namespace scan
