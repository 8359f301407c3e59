#pragma once
#include <QString>

class QFile;

namespace display {


// Creates a new empty file "Tmp" + hex + extension in folder, exclusively and never through a link, and opens
// file on it for reading and writing; returns its path, "" when none could be made (or folder is "").
QString CreateTempFile(const QString& folder, const QString& extension, QFile& file);

} // namespace display
