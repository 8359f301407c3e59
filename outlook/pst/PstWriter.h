#pragma once
#include "outlook/OutlookMessage.h"
#include "outlook/pst/NodeDatabase.h"
#include "outlook/pst/TableContext.h"

#include <memory>
#include <string>

namespace outlook::pst {

// Writes a Unicode personal folders file (.pst): the message store, its root folder, "Top of Personal
// Folders" with "Deleted Items", and the folders and messages added. Messages go to disk as they are
// added; a folder's table of contents stays in memory (one row per message) until Finish.
class PstWriter {
public:
    PstWriter() = default;
    PstWriter(const PstWriter&) = delete;
    PstWriter& operator=(const PstWriter&) = delete;

    // A new file at path (never one that exists), or on fd, a new empty file open for writing.
    bool Create(const std::string& path, const std::u16string& storeName);
    bool Create(int fd, const std::u16string& storeName);
    // A new folder below parent (0: directly below "Top of Personal Folders"); its id for AddMessage.
    std::uint32_t AddFolder(const std::u16string& name, std::uint32_t parent = 0);
    bool AddMessage(std::uint32_t folder, const OutlookMessage& message);
    // Writes the folders, the store and the file's indexes; the file opens with what was added.
    bool Finish();
    bool Ok() const { return m_db.Ok(); }

private:
    struct Folder {
        std::uint32_t nid = 0;
        std::uint32_t parent = 0;
        std::u16string name;
        std::vector<std::uint32_t> children;
        std::unique_ptr<TableContext> contents;
    };

    SubnodeEntry WriteMessage(const OutlookMessage& message, std::uint32_t nid);
    Folder& NewFolder(std::uint32_t nid, std::uint32_t parent, const std::u16string& name);
    Folder* FindFolder(std::uint32_t nid);
    void WriteFolder(const Folder& folder);
    PropertyList FolderProperties(const Folder& folder) const;
    void WriteStore();
    void WriteTemplates();
    std::string EntryId(std::uint32_t nid) const;

    NodeDatabase m_db;
    std::u16string m_storeName;
    std::string m_storeUid;
    std::vector<std::unique_ptr<Folder>> m_folders;
    std::uint32_t m_nextFolderIndex = 0x404;
    std::uint32_t m_nextMessageIndex = 0x10000;
};

} // namespace outlook::pst
