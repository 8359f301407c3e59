/*
 * Wraps POSIX descriptors for read-only access to regular files and for memory-mapped views of
 * them. Open and OpenInFolder both open without blocking and pass the descriptor to Adopt, which
 * keeps only regular files and makes reads block again. ReadAt reads by position with pread, so
 * callers share no file offset. CFileMapping maps the whole file read-only, and Populate and
 * Release ask the kernel to fault in or drop ranges of its pages.
 */
#include "platform/CFile.h"

#include "platform/NativePath.h"
#include "platform/PlatformLog_p.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

CFile::~CFile() { Close(); }

bool CFile::Open(const QString& path)
{
    // Any earlier descriptor is closed first, so one object never holds two.
    Close();
    const QByteArray native = platform::NativePath(path);
    int fd;
    // Without O_NONBLOCK, opening a named pipe would wait for a writer forever.
    do {
        // Retried while a signal interrupts the call.
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        qCInfo(platform::lcPlatform) << "cannot open" << path << ::strerror(error);
        return false;
    }
    return Adopt(fd);
}

bool CFile::OpenInFolder(const QString& folder, const QString& name)
{
    Close();
    // Only one plain name gets through, so name can neither leave folder nor name the folder
    // itself.
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(QChar(0)))
        return false;
    QByteArray nativeFolder = platform::NativePath(folder);
    // A trailing slash would have a link to a folder followed.
    while (nativeFolder.size() > 1 && nativeFolder.endsWith('/'))
        nativeFolder.chop(1);
    // O_NOFOLLOW makes this fail when the folder is itself a link.
    const int dir = ::open(nativeFolder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return false;
    int fd;
    do {
        fd = ::openat(dir, platform::NativePath(name).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    ::close(dir);
    // dir has already been closed here, whether or not openat succeeded.
    return fd >= 0 && Adopt(fd);
}

// Keeps fd when it is a regular file, now with blocking reads; closes it otherwise.
bool CFile::Adopt(int fd)
{
    struct stat st {};
    // F_SETFL with 0 clears O_NONBLOCK along with any other status flag, so later reads block as
    // usual.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void CFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

uint64_t CFile::GetLength() const
{
    struct stat st {};
    // A closed file or a failing fstat gives length 0.
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || st.st_size < 0)
        return 0;
    return static_cast<uint64_t>(st.st_size);
}

int64_t CFile::ReadAt(uint64_t offset, void* buffer, uint64_t count) const
{
    // An offset above INT64_MAX could not be passed as an off_t.
    if (m_fd < 0 || offset > static_cast<uint64_t>(INT64_MAX))
        return -1;
    auto* out = static_cast<char*>(buffer);
    uint64_t total = 0;
    while (total < count) {
        // Reads in pieces of at most 1 GiB; e.g. 3 GiB takes three pread calls unless one of them
        // returns short.
        const uint64_t chunk = std::min<uint64_t>(count - total, 1u << 30);
        const ssize_t got = ::pread(m_fd, out + total, chunk, static_cast<off_t>(offset + total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return total > 0 ? static_cast<int64_t>(total) : -1;
        // 0 means end of file, so the result may be smaller than count.
        if (got == 0)
            break;
        total += static_cast<uint64_t>(got);
    }
    return static_cast<int64_t>(total);
}

CFileMapping::~CFileMapping() { Unmap(); }

bool CFileMapping::Map(const CFile& file)
{
    Unmap();
    const uint64_t length = file.GetLength();
    // mmap cannot map zero bytes, and a length above SIZE_MAX does not fit a size_t.
    if (!file.IsOpen() || length == 0 || length > static_cast<uint64_t>(SIZE_MAX))
        return false;
    void* view = ::mmap(nullptr, static_cast<size_t>(length), PROT_READ, MAP_SHARED, file.Handle(), 0);
    if (view == MAP_FAILED)
        return false;
    ::madvise(view, static_cast<size_t>(length), MADV_SEQUENTIAL);
    m_data = static_cast<const unsigned char*>(view);
    m_size = length;
    return true;
}

namespace {

uint64_t PageSize()
{
    static const uint64_t size = uint64_t(::sysconf(_SC_PAGESIZE));
    return size;
}

} // namespace

void CFileMapping::Populate(uint64_t from, uint64_t to) const
{
    to = std::min(to, m_size);
    // madvise needs a page-aligned address, so from is rounded down; e.g. with 4096-byte pages,
    // 5000 becomes 4096.
    from = from / PageSize() * PageSize();
    if (m_data && from < to)
        ::madvise(const_cast<unsigned char*>(m_data + from), size_t(to - from), MADV_POPULATE_READ);
}

void CFileMapping::Release(uint64_t from, uint64_t to) const
{
    // Rounds inward, from up and to down, so a page only partly in the range is kept; e.g. [5000,
    // 13000) with 4096-byte pages releases only [8192, 12288).
    from = (from + PageSize() - 1) / PageSize() * PageSize();
    to = std::min(to, m_size) / PageSize() * PageSize();
    if (m_data && from < to)
        ::madvise(const_cast<unsigned char*>(m_data + from), size_t(to - from), MADV_DONTNEED);
}

void CFileMapping::Unmap()
{
    // munmap gets the same length that Map mapped.
    if (m_data)
        ::munmap(const_cast<unsigned char*>(m_data), static_cast<size_t>(m_size));
    m_data = nullptr;
    m_size = 0;
}
