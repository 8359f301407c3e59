/*
 * Lists a folder through a descriptor kept open by fdopendir. A child folder is opened with openat
 * relative to its parent, and each entry's type is looked up relative to the same open folder.
 */
#include "platform/CFolderReader.h"

#include <fcntl.h>
#include <unistd.h>

CFolderReader::CFolderReader(const QByteArray& folder)
{
    Adopt(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

CFolderReader::CFolderReader(const CFolderReader& parent, const QByteArray& name)
{
    if (parent.IsOpen())
        Adopt(::openat(::dirfd(parent.m_dir), name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

CFolderReader::~CFolderReader()
{
    if (m_dir)
        ::closedir(m_dir);
}

void CFolderReader::Adopt(int fd)
{
    if (fd < 0)
        return;
    // A failing fstat or fdopendir closes the descriptor here; after success, closedir in the
    // destructor closes it.
    if (::fstat(fd, &m_identity) != 0 || (m_dir = ::fdopendir(fd)) == nullptr)
        ::close(fd);
}

bool CFolderReader::Next(Entry& entry)
{
    if (!m_dir)
        return false;
    while (const dirent* found = ::readdir(m_dir)) {
        const QByteArray name(found->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat info {};
        entry.name = name;
        // fstatat follows links, and a failed lookup gives false.
        entry.isFolder = ::fstatat(::dirfd(m_dir), found->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        return true;
    }
    return false;
}
