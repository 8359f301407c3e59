#pragma once
#include <QString>

namespace display {

// Writes a new empty HTML page (UTF-16LE with byte order mark) into the private temporary folder and returns
// its path; the path is returned even when writing failed, "" only when no file could be made.
QString CreateBlankPreviewPage(const QString& tempFolder);

} // namespace display
