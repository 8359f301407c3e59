/*
 * Gives each base folder one private temporary folder, made with mkdtemp and remembered in
 * g_folders under a mutex with its device and inode. Each later request checks again that it is a
 * real folder, owned by the user, closed to others and still the same inode; otherwise it returns
 * a refusal text. EmptyFolder deletes a folder's contents without following links.
 * RemoveTempFolders empties and removes each remembered folder that still passes the check, then
 * forgets all of them.
 */
#include "platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString WithTrailingSlash(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

// Closes its descriptor when it goes out of scope, so early returns leak nothing.
class DirFd {
public:
    explicit DirFd(int fd) : m_fd(fd) {}
    DirFd(const DirFd&) = delete;
    DirFd& operator=(const DirFd&) = delete;
    ~DirFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Opens only a folder and fails on a link, so checks and deletions act on the folder itself.
constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A trailing "/" would make open() follow a link that O_NOFOLLOW has to refuse.
QByteArray NoTrailingSlash(const QString& path)
{
    QString cleaned = path;
    while (cleaned.size() > 1 && cleaned.endsWith(u'/'))
        cleaned.chop(1);
    return QFile::encodeName(cleaned);
}

void EmptyAt(int dirFd)
{
    // fdopendir takes over its descriptor and closedir closes it, so a duplicate is listed while
    // dirFd stays open for the caller.
    const int listFd = ::dup(dirFd);
    if (listFd < 0)
        return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW makes a link count as a link, so it is unlinked and never followed.
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // Subfolders are emptied depth-first before removal; one that cannot be opened is still
        // tried with AT_REMOVEDIR, which fails while it holds entries.
        if (S_ISDIR(st.st_mode)) {
            const DirFd sub(::openat(dirFd, name, kDirFlags));
            if (sub.get() >= 0)
                EmptyAt(sub.get());
            ::unlinkat(dirFd, name, AT_REMOVEDIR);
        } else {
            ::unlinkat(dirFd, name, 0);
        }
    }
    ::closedir(dir);
}

struct PrivateFolder {
    QString path; // with trailing "/"
    dev_t device;
    ino_t inode;
};

// GetTempFolder and RemoveTempFolders hold this lock for their whole run.
std::mutex g_mutex;
// Keyed by the cleaned base path, so "/tmp" and "/tmp/" share one entry.
std::map<QString, PrivateFolder> g_folders; // by base folder

// Why path may not be used as our private folder; "" when it may.
QString CheckPrivate(const QString& path, const dev_t* device = nullptr, const ino_t* inode = nullptr,
    struct stat* out = nullptr)
{
    const DirFd fd(::open(NoTrailingSlash(path).constData(), kDirFlags));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0)
        return QStringLiteral("The temporary folder %1 is missing or is not a real folder (a link is never followed); "
                              "previews are off.").arg(path);
    // Any group or other permission bit is refused; mkdtemp creates with mode 0700, so a fresh
    // folder passes.
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return QStringLiteral("The temporary folder %1 belongs to another user or is open to others; "
                              "previews are off.").arg(path);
    // Device and inode are compared only when given, which happens for a remembered folder.
    if ((device && st.st_dev != *device) || (inode && st.st_ino != *inode))
        return QStringLiteral("The temporary folder %1 was replaced by another folder; previews are off.").arg(path);
    if (out)
        *out = st;
    return QString();
}

} // namespace

QString SystemTempPath()
{
    // QDir::tempPath() gives "" when TMPDIR names a missing folder.
    const QString existing = QDir::tempPath();
    if (!existing.isEmpty())
        return existing;
    // Falls back to TMPDIR as written, or to /tmp when it is unset.
    const QString configured = qEnvironmentVariable("TMPDIR");
    return configured.isEmpty() ? QStringLiteral("/tmp") : QDir::cleanPath(configured);
}

QString GetTempFolder(const QString& base, QString* refusal)
{
    // An empty base means the system temp folder.
    const QString root = QDir::cleanPath(base.isEmpty() ? SystemTempPath() : QDir::fromNativeSeparators(base));
    const std::lock_guard lock(g_mutex);
    QString why;
    if (const auto found = g_folders.find(root); found != g_folders.end()) {
        // A remembered folder is reused only while it passes; when it fails, no new one is made
        // for that base and the call returns "".
        why = CheckPrivate(found->second.path, &found->second.device, &found->second.inode);
        if (why.isEmpty())
            return found->second.path;
    } else {
        // mkdtemp replaces the six X's with a unique suffix and creates the folder.
        QByteArray pattern = QFile::encodeName(WithTrailingSlash(root) + QStringLiteral("KavrenOrlandaCon.XXXXXX"));
        if (::mkdtemp(pattern.data())) {
            const QString path = QFile::decodeName(pattern) + u'/';
            struct stat st {};
            why = CheckPrivate(path, nullptr, nullptr, &st);
            if (why.isEmpty()) {
                g_folders.emplace(root, PrivateFolder{path, st.st_dev, st.st_ino});
                return path;
            }
        } else {
            why = QStringLiteral("The temporary folder could not be made below %1; previews are off.").arg(root);
        }
    }
    // refusal may be null and is written only on failure.
    if (refusal)
        *refusal = why;
    return QString();
}

void EmptyFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    const DirFd fd(::open(NoTrailingSlash(folder).constData(), kDirFlags));
    if (fd.get() >= 0)
        EmptyAt(fd.get());
}

void RemoveTempFolders()
{
    const std::lock_guard lock(g_mutex);
    for (const auto& [root, folder] : g_folders) {
        // A folder that fails the check, e.g. one replaced by another, is left alone instead of
        // emptied.
        if (!CheckPrivate(folder.path, &folder.device, &folder.inode).isEmpty())
            continue;
        EmptyFolder(folder.path);
        ::rmdir(NoTrailingSlash(folder.path).constData());
    }
    // Every entry is forgotten, including the folders skipped above.
    g_folders.clear();
}

} // namespace platform
