#pragma once
#include <QString>

namespace platform {

// The system temporary folder without a trailing "/": TMPDIR, else /tmp. Never "" (a TMPDIR that does not
// exist is returned as it is, so that nothing lands in the root folder instead).
QString SystemTempPath();

// This run's private working folder below base (empty base: the system temporary folder), with a trailing
// "/". It is made once per base with a fresh "KavrenOrlandaCon.XXXXXX" name and mode 0700, and checked before
// every use to be that same real folder, owned by this user and closed to others. "" when it cannot be made or
// fails the check; refusal (when given) then holds a line saying why.
QString GetTempFolder(const QString& base, QString* refusal = nullptr);

// Deletes everything below folder and keeps the folder; entries that cannot be deleted stay. Works through
// folder descriptors: a link (the folder itself included) is removed as an entry or refused, never followed.
void EmptyFolder(const QString& folder);

// Empties and removes every private folder this run made; a folder that still holds something stays.
void RemoveTempFolders();

} // namespace platform
