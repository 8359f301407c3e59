/*
 * Scans a mailbox file into the frame's list of scanned entries and mirrors it in the tree as a
 * top-level file item with one child folder item. Both items carry the entry's number. The folder
 * item is returned so tests can select or check it.
 */
#include "scan/ScannedFileEntry.h"
#include "scan/ScannedFiles.h"
#include "tests/support/ScannedMailbox.h"

#include <gtest/gtest.h>

jobs::HTreeItem AddScannedMailbox(CFrameMembers& frame, IMainFrame& ui, const QString& path, const QString& name)
{
    ScannedFileEntry entry;
    entry.pScanner = std::make_unique<MboxFileScanner>();
    entry.strPath = path;
    entry.bIsImm = name.endsWith(QStringLiteral(".imm"));
    EXPECT_TRUE(entry.pScanner->Open(path));
    if (entry.bIsImm) {
        entry.pScanner->m_strAttachmentsFolder = scan::ImmAttachmentsFolder(path);
        entry.pScanner->ScanMimeVersion(path);
    }
    else
        entry.pScanner->ScanFromLines();
    frame.m_vecScannedFiles.push_back(std::move(entry));
    // The number is the list size after the push, so the first mailbox added gets 1 rather than 0.
    const int64_t number = static_cast<int64_t>(frame.m_vecScannedFiles.size());
    const jobs::HTreeItem fileItem = ui.TreeInsertItem(jobs::kNoTreeItem, path, 0, 0);
    ui.TreeSetItemData(fileItem, number);
    const jobs::HTreeItem folderItem = ui.TreeInsertItem(fileItem, name, 0, 0);
    ui.TreeSetItemData(folderItem, number);
    return folderItem;
}
