#pragma once
#include "outlook/pst/HeapOnNode.h"
#include "outlook/pst/NodeDatabase.h"

namespace outlook::pst {

// A node being built on the heap: its heap, and the subnodes that hold what is too large for the heap.
class LtpNode {
public:
    LtpNode(NodeDatabase& db, std::uint8_t clientSignature) : m_db(db), m_heap(clientSignature) {}

    HeapOnNode& Heap() { return m_heap; }
    NodeDatabase& Db() { return m_db; }
    // The HNID of a value: a heap item when it fits, else a subnode of its own.
    std::uint32_t Store(std::string_view bytes);
    // The same for a value read in pieces, which never sits whole in memory when it needs a subnode.
    std::uint32_t Store(const StreamedBytes& streamed);
    void AddSubnode(const SubnodeEntry& entry) { m_subnodes.push_back(entry); }
    // A subnode id of the given type not used yet in this node.
    std::uint32_t NewSubnodeId(std::uint8_t nidType) { return (m_nextIndex++ << 5) | nidType; }
    // Writes the heap pages and the subnode tree.
    SubnodeEntry Write(std::uint32_t nid);

private:
    NodeDatabase& m_db;
    HeapOnNode m_heap;
    std::vector<SubnodeEntry> m_subnodes;
    std::uint32_t m_nextIndex = 0x100;
};

} // namespace outlook::pst
