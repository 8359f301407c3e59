#include "index/IndexLocation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace mailindex {

QString IndexFolderOf(const QString& mailboxPath)
{
    const QByteArray key = QFileInfo(mailboxPath).absoluteFilePath().toUtf8();
    const QString name = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex());
    // The generic cache folder with a name of ours, so the window and orlanda-cli share one index.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/KavrenOrlandaConvtv17.0/index/") + name;
}

bool RemoveIndexFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return QFile::remove(folder);
    return !info.exists() || QDir(folder).removeRecursively();
}

} // namespace mailindex
