/*
 * Places each mailbox's index in the user's cache folder, removes such a folder, and sets and
 * checks the damage mark kept inside it. The damage mark is created with O_NOFOLLOW.
 */
#include "index/IndexLocation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <fcntl.h>
#include <unistd.h>

namespace mailindex {

QString IndexFolderOf(const QString& mailboxPath)
{
    // The absolute path is hashed, so a relative and an absolute spelling of the same path share
    // one folder; the hex SHA-256 gives a 64-character name.
    const QByteArray key = QFileInfo(mailboxPath).absoluteFilePath().toUtf8();
    const QString name = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex());
    // The generic cache folder with a name of ours, so the window and orlanda-cli share one index.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/KavrenOrlandaConvtv17.0/index/") + name;
}

bool RemoveIndexFolder(const QString& folder)
{
    const QFileInfo info(folder);
    // A link or a plain file in the folder's place is removed as a file; a folder that does not
    // exist counts as removed.
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return QFile::remove(folder);
    return !info.exists() || QDir(folder).removeRecursively();
}

namespace {

QString DamageMarkOf(const QString& folder) { return folder + QStringLiteral("/damaged"); }

} // namespace

void MarkIndexDamaged(const QString& folder)
{
    const QByteArray path = QFile::encodeName(DamageMarkOf(folder));
    // With O_NOFOLLOW a link named like the mark makes open fail and nothing is created; without
    // O_TRUNC an existing mark is left as it is.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

bool IsIndexMarkedDamaged(const QString& folder)
{
    const QFileInfo mark(DamageMarkOf(folder));
    // exists() follows a link, so a dangling link would read as absent; isSymLink counts any link
    // as the mark.
    return mark.exists() || mark.isSymLink();
}

} // namespace mailindex
