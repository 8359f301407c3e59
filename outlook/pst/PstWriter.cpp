/*
 * Assembles a Unicode personal folders file on top of NodeDatabase. Create opens the file, draws a
 * random 16-byte store uid and sets up the four fixed folders. AddFolder and AddMessage then grow
 * the tree: WriteMessage writes each message to disk at once, and only its summary row is kept in
 * the parent folder's contents table. Finish must come last. It writes each folder's property
 * context and three tables, then the store and name-map nodes, then the empty template tables, and
 * hands over to m_db.Finish.
 */
#include "outlook/pst/PstWriter.h"

#include "outlook/PropertyIds.h"
#include "outlook/pst/PropertyContext.h"
#include "outlook/pst/PstBytes.h"
#include "outlook/pst/PstPropertyIds.h"

#include <algorithm>
#include <fcntl.h>
#include <random>

namespace outlook::pst {
namespace {

// Fixed node ids; the low five bits of a nid are its type, and AddFolder, AddMessage and
// WriteFolder build ids by shifting an index left by five and or-ing in a type.
constexpr std::uint32_t kNidStore = 0x21;
constexpr std::uint32_t kNidNameMap = 0x61;
constexpr std::uint32_t kNidRootFolder = 0x122;
constexpr std::uint32_t kNidSearchQueue = 0x1E1;
constexpr std::uint32_t kNidSearchActivity = 0x201;
constexpr std::uint32_t kNidTopOfFolders = 0x8022;
constexpr std::uint32_t kNidSearchRoot = 0x8042;
constexpr std::uint32_t kNidDeletedItems = 0x8062;
constexpr std::uint32_t kNidRecipientTable = 0x692;
constexpr std::uint32_t kNidAttachmentTable = 0x671;
// Node types placed in those low five bits.
constexpr std::uint8_t kTypeAttachment = 0x05, kTypeMessage = 0x04, kTypeFolder = 0x02;
// Types of a folder's three tables, or-ed onto the folder nid with its type bits cleared.
constexpr std::uint8_t kHierarchy = 0x0D, kContents = 0x0E, kAssociated = 0x0F;

// Column tags as TableContext takes them; their low 16 bits are the property type, which sets each
// cell's size.
const std::vector<std::uint32_t> kHierarchyColumns = {0x0E300003, 0x0E330014, 0x0E340102, 0x0E380003,
                                                      0x3001001F, 0x36020003, 0x36030003, 0x360A000B,
                                                      0x3613001F, 0x66350003, 0x66360003};
const std::vector<std::uint32_t> kContentsColumns = {
    0x00170003, 0x001A001F, 0x00360003, 0x0037001F, 0x00390040, 0x0042001F, 0x0057000B, 0x0058000B, 0x0070001F,
    0x00710102, 0x0E03001F, 0x0E04001F, 0x0E060040, 0x0E070003, 0x0E080003, 0x0E170003, 0x0E300003, 0x0E330014,
    0x0E340102, 0x0E380003, 0x0E3C0102, 0x0E3D0102, 0x10970003, 0x30080040, 0x65C60003};
const std::vector<std::uint32_t> kAssociatedColumns = {0x001A001F, 0x0E070003, 0x0E170003, 0x0E300003,
                                                       0x0E330014, 0x0E340102, 0x0E380003, 0x0E3C0102,
                                                       0x0E3D0102, 0x3001001F, 0x30080040};
const std::vector<std::uint32_t> kRecipientColumns = {0x0C150003, 0x0E0F000B, 0x0FF90102, 0x0FFE0003,
                                                      0x0FFF0102, 0x3001001F, 0x3002001F, 0x3003001F,
                                                      0x300B0102, 0x39000003, 0x39FF001F, 0x3A40000B};
const std::vector<std::uint32_t> kAttachmentColumns = {0x0E200003, 0x3704001F, 0x37050003, 0x370B0003};

// The template columns plus every other column the recipients carry, so that no address is lost.
std::vector<std::uint32_t> RecipientColumns(const OutlookMessage& message)
{
    // Tags may repeat the template's, since TableContext sorts the columns and drops duplicates;
    // named and Object properties are left out, as BuildPropertyContext also leaves them out.
    std::vector<std::uint32_t> tags = kRecipientColumns;
    for (const OutlookRecipient& r : message.recipients)
        for (const MapiProperty& p : r.properties)
            if (p.id < 0x8000 && p.type != PropType::Object)
                tags.push_back(p.Tag());
    return tags;
}

SubnodeEntry WriteEmptyTable(NodeDatabase& db, const std::vector<std::uint32_t>& columns, std::uint32_t nid)
{
    // A table with no rows still gets its column layout and an empty row index.
    return TableContext(db, columns).Write(nid);
}

} // namespace

bool PstWriter::Create(const std::string& path, const std::u16string& storeName)
{
    // O_EXCL makes the open fail when path exists; the resulting -1 is rejected by the fd
    // overload.
    return Create(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644), storeName);
}

bool PstWriter::Create(int fd, const std::u16string& storeName)
{
    if (fd < 0)
        return false;
    m_storeName = storeName;
    // Four 32-bit draws, written little-endian, form the 16-byte uid used as the store's record
    // key and inside every EntryId.
    std::random_device random;
    for (int i = 0; i < 4; ++i)
        PutU32(m_storeUid, random());
    // The root is its own parent, which NewFolder takes as the sign not to list it as a child; the
    // order of these calls matters because each later folder must find its parent already in
    // m_folders.
    NewFolder(kNidRootFolder, kNidRootFolder, u"");
    NewFolder(kNidTopOfFolders, kNidRootFolder, u"Top of Personal Folders");
    NewFolder(kNidSearchRoot, kNidRootFolder, u"Search Root");
    NewFolder(kNidDeletedItems, kNidTopOfFolders, u"Deleted Items");
    return m_db.Create(fd);
}

PstWriter::Folder& PstWriter::NewFolder(std::uint32_t nid, std::uint32_t parent, const std::u16string& name)
{
    auto folder = std::make_unique<Folder>();
    folder->nid = nid;
    folder->parent = parent;
    folder->name = name;
    folder->contents = std::make_unique<TableContext>(m_db, kContentsColumns);
    // A parent that is not found leaves the folder out of every hierarchy table, though Finish
    // still writes the folder itself.
    if (nid != parent)
        if (Folder* up = FindFolder(parent))
            up->children.push_back(nid);
    m_folders.push_back(std::move(folder));
    // The reference stays valid as m_folders grows, because each Folder lives in its own heap
    // allocation.
    return *m_folders.back();
}

PstWriter::Folder* PstWriter::FindFolder(std::uint32_t nid)
{
    // Linear scan over all folders, fixed ones included.
    for (auto& f : m_folders)
        if (f->nid == nid)
            return f.get();
    return nullptr;
}

std::uint32_t PstWriter::AddFolder(const std::u16string& name, std::uint32_t parent)
{
    // The first folder gets (0x404 << 5) | 0x02 = 0x8082 and the next 0x80A2; the parent is not
    // checked here.
    std::uint32_t nid = (m_nextFolderIndex++ << 5) | kTypeFolder;
    NewFolder(nid, parent ? parent : kNidTopOfFolders, name);
    return nid;
}

bool PstWriter::AddMessage(std::uint32_t folderNid, const OutlookMessage& message)
{
    Folder* folder = FindFolder(folderNid);
    if (!folder || !m_db.Ok())
        return false;
    // Message nids start at (0x10000 << 5) | 0x04 = 0x200004 and step by 0x20.
    std::uint32_t nid = (m_nextMessageIndex++ << 5) | kTypeMessage;
    // The bytes written during WriteMessage, embedded messages and attachments included, become
    // the message-size column, capped at 0x7FFFFFFF to fit a signed 32-bit value.
    std::uint64_t before = m_db.BytesWritten();
    SubnodeEntry entry = WriteMessage(message, nid);
    // The message node is filed under the folder nid, and the row added next is what the folder's
    // contents table lists.
    m_db.AddNode(nid, entry.bidData, entry.bidSub, folderNid);
    PropertyList row = message.properties;
    row.push_back(IntegerProperty(prop::kMessageSize, PropType::Integer32, std::int64_t(std::min<std::uint64_t>(m_db.BytesWritten() - before, 0x7FFFFFFF))));
    // Only properties whose tag is a contents column reach the row.
    folder->contents->AddRow(nid, row);
    return m_db.Ok();
}

SubnodeEntry PstWriter::WriteMessage(const OutlookMessage& message, std::uint32_t nid)
{
    // Called recursively for embedded messages, so a nested message becomes a subnode tree of its
    // attachment rather than a node in the database index.
    LtpNode node(m_db, 0xBC);
    // The recipient table is always written, with row ids 0, 1, 2 by position, even when there are
    // no recipients.
    TableContext recipients(m_db, RecipientColumns(message));
    for (std::size_t i = 0; i < message.recipients.size(); ++i)
        recipients.AddRow(std::uint32_t(i), message.recipients[i].properties);
    node.AddSubnode(recipients.Write(kNidRecipientTable));
    if (!message.attachments.empty()) {
        TableContext table(m_db, kAttachmentColumns);
        for (const OutlookAttachment& attachment : message.attachments) {
            LtpNode attachmentNode(m_db, 0xBC);
            // Attachment ids come from the message node, so they are unique within this message
            // only.
            std::uint32_t attachmentNid = node.NewSubnodeId(kTypeAttachment);
            PropertyList properties = attachment.properties;
            std::vector<ObjectValue> objects;
            if (attachment.embedded) {
                std::uint32_t embeddedNid = attachmentNode.NewSubnodeId(kTypeMessage);
                // The bytes written for the embedded message give the size stored beside its nid,
                // capped at 0xFFFFFFFF.
                std::uint64_t before = m_db.BytesWritten();
                attachmentNode.AddSubnode(WriteMessage(*attachment.embedded, embeddedNid));
                objects.push_back({PidTagAttachDataObject, embeddedNid,
                                   std::uint32_t(std::min<std::uint64_t>(m_db.BytesWritten() - before, 0xFFFFFFFF))});
                // An attach method the caller set is kept. The same list feeds both the
                // attachment's property context and its table row.
                if (!FindProperty(properties, PidTagAttachMethod))
                    properties.push_back(IntegerProperty(PidTagAttachMethod, PropType::Integer32, kAttachEmbeddedMessage));
            }
            BuildPropertyContext(attachmentNode, properties, objects);
            node.AddSubnode(attachmentNode.Write(attachmentNid));
            table.AddRow(attachmentNid, properties);
        }
        node.AddSubnode(table.Write(kNidAttachmentTable));
    }
    PropertyList properties = message.properties;
    // Defaults are added only when the caller gave none: class IPM.Note, and the has-attachment
    // flag when there are attachments.
    if (!FindProperty(properties, PidTagMessageClass))
        properties.push_back(UnicodeProperty(PidTagMessageClass, u"IPM.Note"));
    if (!message.attachments.empty() && !FindProperty(properties, PidTagMessageFlags))
        properties.push_back(IntegerProperty(PidTagMessageFlags, PropType::Integer32, kMessageFlagHasAttach));
    // All subnodes are attached before node.Write, whose entry the caller files under the message
    // nid or a parent node.
    BuildPropertyContext(node, properties);
    return node.Write(nid);
}

PropertyList PstWriter::FolderProperties(const Folder& folder) const
{
    // The container class must stay last, because WriteFolder drops it with pop_back for the root
    // and search root. The content count reads RowCount, which still counts rows after the
    // contents table is written.
    return {UnicodeProperty(PidTagDisplayName, folder.name),
            IntegerProperty(prop::kContentCount, PropType::Integer32, std::int64_t(folder.contents->RowCount())),
            IntegerProperty(prop::kContentUnreadCount, PropType::Integer32, 0),
            IntegerProperty(prop::kSubfolders, PropType::Boolean, folder.children.empty() ? 0 : 1),
            UnicodeProperty(prop::kContainerClass, u"IPF.Note")};
}

void PstWriter::WriteFolder(const Folder& folder)
{
    LtpNode node(m_db, 0xBC);
    PropertyList properties = FolderProperties(folder);
    if (folder.nid == kNidRootFolder || folder.nid == kNidSearchRoot)
        properties.pop_back(); // not a folder of e-mails
    BuildPropertyContext(node, properties);
    SubnodeEntry pc = node.Write(folder.nid);
    m_db.AddNode(folder.nid, pc.bidData, pc.bidSub, folder.parent);

    // Each child's row is built from its own Folder, so its message count and subfolder flag are
    // current when the parent is written.
    TableContext hierarchy(m_db, kHierarchyColumns);
    for (std::uint32_t child : folder.children)
        for (const auto& f : m_folders)
            if (f->nid == child)
                hierarchy.AddRow(child, FolderProperties(*f));
    // Example: folder 0x8082 has base 0x8080, so its tables are 0x808D, 0x808E and 0x808F; the
    // root 0x122 gives 0x12D, 0x12E and 0x12F.
    std::uint32_t base = folder.nid & ~0x1Fu;
    SubnodeEntry h = hierarchy.Write(base | kHierarchy);
    m_db.AddNode(base | kHierarchy, h.bidData, h.bidSub, 0);
    SubnodeEntry c = folder.contents->Write(base | kContents);
    m_db.AddNode(base | kContents, c.bidData, c.bidSub, 0);
    // The associated contents table is always written empty.
    SubnodeEntry a = WriteEmptyTable(m_db, kAssociatedColumns, base | kAssociated);
    m_db.AddNode(base | kAssociated, a.bidData, a.bidSub, 0);
}

std::string PstWriter::EntryId(std::uint32_t nid) const
{
    // Four zero bytes, the 16-byte store uid, then the nid little-endian: 24 bytes in all.
    std::string id(4, '\0');
    id += m_storeUid;
    PutU32(id, nid);
    return id;
}

void PstWriter::WriteStore()
{
    LtpNode store(m_db, 0xBC);
    // The three entry ids point the store at Top of Personal Folders, Deleted Items and Search
    // Root.
    BuildPropertyContext(store, {BinaryProperty(prop::kRecordKey, m_storeUid), UnicodeProperty(PidTagDisplayName, m_storeName),
                                 BinaryProperty(prop::kIpmSubtreeEntryId, EntryId(kNidTopOfFolders)),
                                 BinaryProperty(prop::kIpmWastebasketEntryId, EntryId(kNidDeletedItems)),
                                 BinaryProperty(prop::kFinderEntryId, EntryId(kNidSearchRoot)),
                                 IntegerProperty(prop::kPstPassword, PropType::Integer32, 0)});
    SubnodeEntry s = store.Write(kNidStore);
    m_db.AddNode(kNidStore, s.bidData, s.bidSub, 0);

    // No named properties are written; readers refuse an empty map, so it names one id in one property set.
    const std::string guid("\x29\x03\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);
    std::string entry;
    PutU32(entry, 0x8000); // the numeric name
    PutU16(entry, 3 << 1); // in the first set of the GUID stream
    PutU16(entry, 0);      // first id above 0x8000
    // The bucket record holds the same eight bytes as the stream entry.
    std::string hash = entry.substr(0, 4) + entry.substr(4, 4);
    constexpr std::uint16_t kBuckets = 251;
    LtpNode names(m_db, 0xBC);
    // The bucket property id is the base plus (0x8000 ^ 6) % 251 = 32774 % 251 = 144, that is
    // 0x1090; the string stream is empty.
    BuildPropertyContext(names, {IntegerProperty(prop::kNameidBucketCount, PropType::Integer32, kBuckets), BinaryProperty(prop::kNameidStreamGuid, guid),
                                 BinaryProperty(prop::kNameidStreamEntry, entry), BinaryProperty(prop::kNameidStreamString, {}),
                                 BinaryProperty(std::uint16_t(prop::kNameidBucketBase + (0x8000 ^ (3 << 1)) % kBuckets), hash)});
    SubnodeEntry n = names.Write(kNidNameMap);
    m_db.AddNode(kNidNameMap, n.bidData, n.bidSub, 0);

    // These nodes get no data block and no subnodes, only an entry in the node index.
    m_db.AddNode(kNidSearchQueue, 0, 0, 0);
    m_db.AddNode(kNidSearchActivity, 0, 0, 0);
}

void PstWriter::WriteTemplates()
{
    // Empty tables at fixed nids with the columns listed; 0x671 and 0x692 equal the attachment-
    // and recipient-table subnode ids used inside messages.
    const std::pair<std::uint32_t, const std::vector<std::uint32_t>*> templates[] = {
        {0x60D, &kHierarchyColumns}, {0x60E, &kContentsColumns},    {0x60F, &kAssociatedColumns},
        {0x610, &kContentsColumns},  {0x671, &kAttachmentColumns}, {0x692, &kRecipientColumns}};
    for (const auto& [nid, columns] : templates) {
        SubnodeEntry t = WriteEmptyTable(m_db, *columns, nid);
        m_db.AddNode(nid, t.bidData, t.bidSub, 0);
    }
}

bool PstWriter::Finish()
{
    // Folders first, then the store and name map, then the templates, and only then the database's
    // own indexes; clearing m_folders afterwards frees every contents table and makes later
    // AddMessage calls fail.
    for (const auto& folder : m_folders)
        WriteFolder(*folder);
    m_folders.clear();
    WriteStore();
    WriteTemplates();
    return m_db.Finish();
}

} // namespace outlook::pst
