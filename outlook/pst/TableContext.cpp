/*
 * Builds a table context: a fixed row layout derived from the column tags, rows packed into one
 * in-memory byte string, and at Write a heap that holds the row-id index, a header with the column
 * descriptors, and the row matrix. The matrix goes on the heap when it fits and otherwise into a
 * subnode. Rows are added only before Write. Write clears the rows but not the row ids, so
 * RowCount keeps its value.
 */
#include "outlook/pst/TableContext.h"

#include "outlook/pst/PropertyContext.h"
#include "outlook/pst/PstBytes.h"

#include <algorithm>

namespace outlook::pst {
namespace {

constexpr std::uint32_t kRowIdTag = 0x67F20003;
constexpr std::uint32_t kRowVersionTag = 0x67F30003;

// Cell width from the type in a tag's low 16 bits; text, binary and every other type get 4 bytes,
// which for text and binary hold a heap reference.
std::uint8_t CellSize(std::uint16_t type)
{
    switch (PropType(type)) {
    case PropType::Integer16:
        return 2;
    case PropType::Boolean:
        return 1;
    case PropType::Integer64:
    case PropType::Time:
        return 8;
    default:
        return 4;
    }
}

} // namespace

TableContext::TableContext(NodeDatabase& db, std::vector<std::uint32_t> tags) : m_node(db, 0x7C)
{
    // Row id and version always exist, and sorting then removing duplicates lets callers pass
    // overlapping tag lists.
    for (std::uint32_t tag : {kRowIdTag, kRowVersionTag})
        if (std::find(tags.begin(), tags.end(), tag) == tags.end())
            tags.push_back(tag);
    std::sort(tags.begin(), tags.end());
    tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
    for (std::uint32_t tag : tags)
        m_columns.push_back({tag, 0, CellSize(std::uint16_t(tag)), 0});
    // Row id and version first, then the cells by falling size, as readers expect the row laid out.
    std::uint16_t at = 8;
    std::uint8_t bit = 2;
    // Example with one Integer32 and one Boolean column: the Integer32 takes bytes 8 to 11 and bit
    // 2, the Boolean byte 12 and bit 3, the ends are 12, 12, 13, and a (4 + 7) / 8 = 1 byte bitmap
    // ends the row at 14.
    for (std::uint8_t size : {8, 4, 2, 1}) {
        for (Column& c : m_columns) {
            // These two are placed at fixed spots on every pass and never advance at.
            if (c.tag == kRowIdTag || c.tag == kRowVersionTag) {
                c.ib = c.tag == kRowIdTag ? 0 : 4;
                c.bit = c.tag == kRowIdTag ? 0 : 1;
            } else if (c.cb == size) {
                c.ib = at;
                c.bit = bit++;
                at = std::uint16_t(at + size);
            }
        }
        if (size == 4)
            m_ends[0] = at;
        else if (size == 2)
            m_ends[1] = at;
        else if (size == 1)
            m_ends[2] = at;
    }
    // The cell-existence bitmap follows the 1-byte cells, one bit per column.
    m_ends[3] = std::uint16_t(at + (m_columns.size() + 7) / 8);
}

void TableContext::AddRow(std::uint32_t rowId, const PropertyList& values)
{
    // A zero-filled row of full size; a cell with no value stays zero with its bit clear.
    std::string row(m_ends[3], '\0');
    // Bits count from the high bit of each byte: bit 2 sets 0x20 in the first bitmap byte.
    auto setBit = [&](std::uint8_t bit) { row[m_ends[2] + bit / 8] |= char(0x80 >> (bit % 8)); };
    SetU32(row, 0, rowId);
    // The row version is the row's 1-based position in insertion order.
    SetU32(row, 4, std::uint32_t(m_rowIds.size() + 1));
    setBit(0);
    setBit(1);
    for (const Column& c : m_columns) {
        if (c.tag == kRowIdTag || c.tag == kRowVersionTag)
            continue;
        // The first value with the exact tag is used; a value whose type differs from the column's
        // does not match.
        auto it = std::find_if(values.begin(), values.end(), [&](const MapiProperty& p) { return p.Tag() == c.tag; });
        if (it == values.end())
            continue;
        std::string scratch;
        const std::string_view bytes = ValueBytes(*it, scratch);
        // Text and binary are stored through m_node.Store and the cell keeps the returned
        // reference; fixed values are copied in, cut to the cell width.
        if (c.cb == 4 && (it->type == PropType::Unicode || it->type == PropType::Binary))
            SetU32(row, c.ib, m_node.Store(bytes));
        else
            row.replace(c.ib, c.cb, bytes.substr(0, c.cb));
        setBit(c.bit);
    }
    m_rowIds.push_back(rowId);
    m_rows += row;
}

SubnodeEntry TableContext::Write(std::uint32_t nid)
{
    std::uint32_t rowsRef = 0;
    const std::size_t rowSize = m_ends[3];
    // Rows that fit one heap item go on the heap; an empty table leaves the reference at 0.
    if (!m_rows.empty() && m_rows.size() <= HeapOnNode::kMaxItem) {
        rowsRef = m_node.Heap().Allocate(m_rows);
    } else if (!m_rows.empty()) {
        // A row never straddles two blocks of the row matrix.
        std::vector<std::string> pieces;
        // Whole rows per block, kMaxBlockData / rowSize, so every piece is a multiple of the row
        // size and only the last may be shorter.
        std::size_t perBlock = NodeDatabase::kMaxBlockData / rowSize;
        for (std::size_t at = 0; at < m_rows.size(); at += perBlock * rowSize)
            pieces.push_back(m_rows.substr(at, perBlock * rowSize));
        rowsRef = m_node.NewSubnodeId(0x1F);
        m_node.AddSubnode({rowsRef, m_node.Db().WritePieces(pieces), 0});
    }
    std::vector<std::size_t> order(m_rowIds.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The index is sorted by row id, while each value keeps the row's position in m_rows.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return m_rowIds[a] < m_rowIds[b]; });
    std::vector<std::string> index;
    for (std::size_t i : order) {
        std::string r;
        PutU32(r, m_rowIds[i]);
        PutU32(r, std::uint32_t(i));
        index.push_back(std::move(r));
    }
    // 4-byte keys (row id) and 4-byte values (row position).
    std::uint32_t hidIndex = m_node.Heap().AllocateBTree(4, 4, index);
    std::string info;
    // Header: signature byte, column count, the four ends, index reference, row matrix reference,
    // a zero, then 8 bytes per column.
    PutU8(info, 0x7C);
    PutU8(info, std::uint8_t(m_columns.size()));
    for (std::uint16_t end : m_ends)
        PutU16(info, end);
    PutU32(info, hidIndex);
    PutU32(info, rowsRef);
    PutU32(info, 0);
    for (const Column& c : m_columns) {
        PutU32(info, c.tag);
        PutU16(info, c.ib);
        PutU8(info, c.cb);
        PutU8(info, c.bit);
    }
    m_node.Heap().SetRoot(m_node.Heap().Allocate(info));
    m_rows.clear();
    return m_node.Write(nid);
}

} // namespace outlook::pst
