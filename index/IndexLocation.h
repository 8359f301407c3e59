#pragma once
#include <QString>

namespace mailindex {

// The folder of a mailbox's index in the user's cache folder (XDG_CACHE_HOME), named after a digest of the mailbox's
// absolute path, so no mailbox name ever becomes a path of ours.
QString IndexFolderOf(const QString& mailboxPath);

// Removes an index folder; a link in its place is removed, never followed. False when something stays.
bool RemoveIndexFolder(const QString& folder);

} // namespace mailindex
