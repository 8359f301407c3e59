#pragma once
#include <QString>
#include <cstdint>

// Read-only file object with 64-bit offsets; other processes may read and write the file meanwhile.
class CFile {
public:
    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens a regular file; false for anything else (a folder, a named pipe, a device).
    bool Open(const QString& path);
    // Opens the regular file name inside folder, following a link at neither; false for a name that is not
    // one plain name, and for anything Open refuses.
    bool OpenInFolder(const QString& folder, const QString& name);
    bool IsOpen() const { return m_fd >= 0; }
    void Close();

    uint64_t GetLength() const;
    // Reads up to count bytes at offset; returns the bytes read, -1 on error.
    int64_t ReadAt(uint64_t offset, void* buffer, uint64_t count) const;
    int Handle() const { return m_fd; }

private:
    bool Adopt(int fd);

    int m_fd = -1;
};

// Read-only mapping of a whole open file; Map fails cleanly for empty files or when the kernel refuses.
class CFileMapping {
public:
    CFileMapping() = default;
    ~CFileMapping();
    CFileMapping(const CFileMapping&) = delete;
    CFileMapping& operator=(const CFileMapping&) = delete;

    bool Map(const CFile& file);
    void Unmap();
    // Maps the pages of bytes [from, to) in one call instead of one page fault at a time; a failure only
    // costs the speed-up.
    void Populate(uint64_t from, uint64_t to) const;
    // Lets go of the pages wholly inside [from, to): the process no longer holds them, the page cache still
    // does, and a later read maps them again.
    void Release(uint64_t from, uint64_t to) const;
    const unsigned char* Data() const { return m_data; }
    uint64_t Size() const { return m_size; }

private:
    const unsigned char* m_data = nullptr;
    uint64_t m_size = 0;
};
