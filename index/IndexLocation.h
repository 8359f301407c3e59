#pragma once
#include <QString>

namespace mailindex {

// The folder of a mailbox's index in the user's cache folder (XDG_CACHE_HOME), named after a digest of the mailbox's
// absolute path, so no mailbox name ever becomes a path of ours.
QString IndexFolderOf(const QString& mailboxPath);

// Removes an index folder; a link in its place is removed, never followed. False when something stays.
bool RemoveIndexFolder(const QString& folder);

// A reader that found rows that are not ours marks the index, and the next update builds it again instead
// of adding to it. The mark is an empty file in the folder; a link of that name is not followed.
void MarkIndexDamaged(const QString& folder);
bool IsIndexMarkedDamaged(const QString& folder);

} // namespace mailindex
