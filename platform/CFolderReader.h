#pragma once
#include <QByteArray>

#include <dirent.h>
#include <sys/stat.h>

// The entries of one open folder, names as the bytes the file system holds. The folder is opened once and
// its entries are looked at relative to it, so a name that is not valid UTF-8 reaches the file it names.
class CFolderReader {
public:
    struct Entry {
        QByteArray name;
        bool isFolder = false; // a folder, or a link to one
    };

    // Opens folder (a link to a folder is followed).
    explicit CFolderReader(const QByteArray& folder);
    // Opens the entry name of parent.
    CFolderReader(const CFolderReader& parent, const QByteArray& name);
    ~CFolderReader();
    CFolderReader(const CFolderReader&) = delete;
    CFolderReader& operator=(const CFolderReader&) = delete;

    bool IsOpen() const { return m_dir != nullptr; }
    // Device and inode of the open folder; valid when IsOpen.
    const struct stat& Identity() const { return m_identity; }
    // The next entry other than "." and "..", false at the end.
    bool Next(Entry& entry);

private:
    void Adopt(int fd);

    DIR* m_dir = nullptr;
    struct stat m_identity {};
};
