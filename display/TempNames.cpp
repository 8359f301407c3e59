/*
 * Gets a unique name from platform::GetTempFileName, then creates that name with the wanted
 * extension exclusively, without following a link, and hands the descriptor to file. The ".tmp"
 * reservation is removed again in every case.
 */
#include "display/TempNames_p.h"

#include "platform/TempFileName.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace display {

QString CreateTempFile(const QString& folder, const QString& extension, QFile& file)
{
    // The ".tmp" file reserves the number; a name with the new extension that is somehow taken draws another.
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QString unique = platform::GetTempFileName(folder, QStringLiteral("Tmp"));
        if (unique.isEmpty())
            return QString();
        const QString path = unique.chopped(4) + extension;
        int fd;
        do {
            fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        } while (fd < 0 && errno == EINTR);
        // errno is saved first because QFile::remove below may overwrite it.
        const int error = errno;
        QFile::remove(unique);
        if (fd >= 0) {
            if (file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle))
                return path;
            ::close(fd);
            return QString();
        }
        // Only a name that is already taken draws another name, for at most 64 tries; any other
        // error ends the attempt.
        if (error != EEXIST)
            return QString();
    }
    return QString();
}

} // namespace display
