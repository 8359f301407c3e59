/*
 * Returns the desktop path only once mkpath succeeds, so callers get an existing folder or "".
 */
#include "platform/DesktopFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

QString GetDesktopFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    return folder;
}

} // namespace platform
