/*
 * Puts each value of a node in the heap when it fits kMaxItem, else writes it at once as a subnode
 * whose id is returned in place of an HID; Write then stores the heap pages as blocks and builds
 * the subnode tree.
 */
#include "outlook/pst/LtpNode.h"

namespace outlook::pst {

std::uint32_t LtpNode::Store(std::string_view bytes)
{
    if (bytes.size() <= HeapOnNode::kMaxItem)
        return m_heap.Allocate(bytes);
    std::uint32_t nid = NewSubnodeId(0x1F);
    m_subnodes.push_back({nid, m_db.WriteData(bytes), 0});
    return nid;
}

std::uint32_t LtpNode::Store(const StreamedBytes& streamed)
{
    if (streamed.size <= HeapOnNode::kMaxItem) {
        std::string bytes;
        streamed.read([&bytes](std::string_view piece) {
            bytes.append(piece);
            return true;
        });
        return Store(bytes);
    }
    std::uint32_t nid = NewSubnodeId(0x1F);
    m_subnodes.push_back({nid, m_db.WriteData(streamed), 0});
    return nid;
}

SubnodeEntry LtpNode::Write(std::uint32_t nid)
{
    SubnodeEntry entry{nid, m_db.WritePieces(m_heap.Pages()), 0};
    entry.bidSub = m_db.WriteSubnodes(std::move(m_subnodes));
    // A moved-from vector's contents are unspecified, so clear() makes the list surely empty.
    m_subnodes.clear();
    return entry;
}

} // namespace outlook::pst
