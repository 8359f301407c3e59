#pragma once
#include <QString>

namespace platform {

// Creates a new empty file prefix + uppercase hex number + ".tmp" in folder and returns its full path;
// "" when no file could be created (or folder is ""). The file is made exclusively, never through a link.
// The caller deletes or renames it.
QString GetTempFileName(const QString& folder, const QString& prefix);

} // namespace platform
