#pragma once
#include "outlook/MapiProperty.h"
#include "outlook/pst/LtpNode.h"

namespace outlook::pst {

// A table context being filled row by row: fixed-size cells in the row, text and binary cells on the heap
// (or in subnodes when large). Rows stay in memory until Write.
class TableContext {
public:
    // Columns as property tags; the row id and row version columns are added when missing.
    TableContext(NodeDatabase& db, std::vector<std::uint32_t> tags);

    // One row; the values whose tag is a column fill its cells, the others are ignored.
    void AddRow(std::uint32_t rowId, const PropertyList& values);
    std::size_t RowCount() const { return m_rowIds.size(); }
    SubnodeEntry Write(std::uint32_t nid);

private:
    struct Column {
        std::uint32_t tag;
        std::uint16_t ib;
        std::uint8_t cb;
        std::uint8_t bit;
    };

    LtpNode m_node;
    std::vector<Column> m_columns;
    std::uint16_t m_ends[4] = {}; // ends of the 4/8-byte, 2-byte and 1-byte cells and of the cell bitmap
    std::vector<std::uint32_t> m_rowIds;
    std::string m_rows;
};

} // namespace outlook::pst
