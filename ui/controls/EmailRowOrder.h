#pragma once
#include "display/EmailRow.h"

#include <vector>

namespace ui {

// The orders a header click steps through: ascending, descending, then back to file order.
enum class RowOrder { File, Ascending, Descending };

// The next order after a click on a column whose order is current.
RowOrder NextRowOrder(RowOrder current);

// Sorts rows by a column of the email list: the dates by the instant they name (unparsable ones last in
// either direction), the attachment column by its mark, text columns by the locale's collation; equal rows
// and RowOrder::File keep file order (mailbox, then index).
void SortEmailRows(std::vector<display::EmailRow>& rows, int column, RowOrder order);

// Puts the rows appended after the first sortedCount rows (which are in this order by column, and come
// before the appended ones in file order) each at its place among them, as SortEmailRows would. For each
// appended row, in its new order, returns how many of the sorted rows now come before it.
std::vector<size_t> PlaceAppendedRows(std::vector<display::EmailRow>& rows, size_t sortedCount, int column, RowOrder order);

} // namespace ui
