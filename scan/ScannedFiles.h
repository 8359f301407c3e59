#pragma once
#include "jobs/JobContext.h"
#include "scan/ScannedFileEntry.h"

#include <QString>

namespace scan {

// The text after the last "/" of path, readable (see ReadablePath); "" when there is none.
QString FileNameFromPath(const QString& path);

// Messages in a table: entries - 1, or 0 for an empty table.
uint64_t MessageCount(const MessageOffsetTable& offsets);

// The folder named Attachments beside the .imm container path, ending in "/".
QString ImmAttachmentsFolder(const QString& path);

// Makes the scanner of path the current one, classifies the file (.imm, Attachments folder beside it) and
// appends its entry, which owns the scanner.
MboxFileScanner& AddScannedFile(jobs::JobContext& ctx, const QString& path);

// The file's top item at the root: text path, item data m_nFileCount, checked.
jobs::HTreeItem InsertFileItem(jobs::JobContext& ctx, const QString& path, int image);

// The folder item "name(count)" under fileItem, checked, and fileItem expanded.
void InsertFolderItem(jobs::JobContext& ctx, jobs::HTreeItem fileItem, const QString& path, uint64_t count);

// Destroys every scanner (closing its file) and empties the list.
void DiscardScannedFiles(CFrameMembers& frame);

} // namespace scan
