#pragma once
#include "outlook/MapiProperty.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace outlook::pst {

// One entry of a node's subnode tree.
struct SubnodeEntry {
    std::uint32_t nid = 0;
    std::uint64_t bidData = 0;
    std::uint64_t bidSub = 0;
};

// The node database of a Unicode personal folders file, written front to back: data blocks as they come,
// one allocation map page per 248 KiB range as each range fills, and the node and block B-trees and the
// header at the end. What stays in memory is one B-tree entry per node and per block.
class NodeDatabase {
public:
    static constexpr std::size_t kMaxBlockData = 8176;

    NodeDatabase() = default;
    NodeDatabase(const NodeDatabase&) = delete;
    NodeDatabase& operator=(const NodeDatabase&) = delete;
    ~NodeDatabase();

    // Takes a file descriptor of a new, empty file open for writing; the database closes it.
    bool Create(int fd);
    // A byte stream as one block, or as an XBLOCK/XXBLOCK tree of blocks; 0 for an empty stream.
    std::uint64_t WriteData(std::string_view bytes);
    // The same for a value read in pieces; only one block of it is held at a time.
    std::uint64_t WriteData(const StreamedBytes& streamed);
    // Pieces that each must stay one block of their own (the pages of a heap-on-node).
    std::uint64_t WritePieces(const std::vector<std::string>& pieces);
    // The SLBLOCK (and SIBLOCK) tree of a node's subnodes; 0 when there are none.
    std::uint64_t WriteSubnodes(std::vector<SubnodeEntry> entries);
    void AddNode(std::uint32_t nid, std::uint64_t bidData, std::uint64_t bidSub, std::uint32_t nidParent);
    // Writes the B-trees, the last allocation map and the header, and closes the file.
    bool Finish();
    bool Ok() const { return m_fd >= 0 && !m_failed; }
    std::uint64_t BytesWritten() const { return m_next; }

private:
    struct BlockRef {
        std::uint64_t bid;
        std::uint64_t ib;
        std::uint16_t cb;
    };
    struct NodeRef {
        std::uint32_t nid;
        std::uint64_t bidData;
        std::uint64_t bidSub;
        std::uint32_t nidParent;
    };
    struct PageRef {
        std::uint64_t key;
        std::uint64_t bid;
        std::uint64_t ib;
    };

    std::uint64_t WriteBlock(std::string payload, bool internal);
    std::uint64_t WriteXTree(std::vector<std::uint64_t> bids, std::vector<std::uint64_t> sizes);
    std::uint64_t Allocate(std::uint64_t size, std::uint64_t align);
    void CloseRange();
    void Put(std::uint64_t ib, std::string_view bytes);
    void Flush();
    void WritePage(std::uint64_t ib, std::string& page, std::uint8_t ptype, std::uint64_t bid, bool signed_);
    template <typename Leaf>
    PageRef WriteBTree(std::vector<Leaf> leaves, std::uint8_t ptype, std::size_t leafSize, std::size_t perLeaf);
    void WriteHeader(const PageRef& nbt, const PageRef& bbt, std::uint64_t eof);

    int m_fd = -1;
    bool m_failed = false;
    std::uint64_t m_next = 0;
    std::uint64_t m_rangeStart = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_gaps; // free runs of the current range
    std::uint64_t m_amapFree = 0;
    std::string m_buffer;
    std::uint64_t m_bufferAt = 0;
    std::uint64_t m_nextBid = 4;
    std::uint64_t m_nextPageBid = 4;
    std::uint32_t m_nextNidIndex[32] = {};
    std::vector<BlockRef> m_blocks;
    std::vector<NodeRef> m_nodes;
};

} // namespace outlook::pst
