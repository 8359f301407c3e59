#pragma once

#include <QFile>
#include <QString>
#include <functional>

namespace exports {

// Makes a file in folder under the attachment's name made safe ("attachment" when nothing is left of it), as
// "name (2).ext" and so on when the name is taken, and has write put the content into it (false when it could
// not); nothing existing is replaced and a file that could not be written whole is removed. The path written,
// "" on failure.
QString WriteAttachmentFile(const QString& folder, const QString& name, const std::function<bool(QFile&)>& write);

} // namespace exports
