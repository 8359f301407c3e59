#pragma once
#include "display/EmailRow.h"

#include <string>
#include <string_view>

namespace mailindex {

// An email's list row as the index stores it: "R1", To, From, Subject, Date (UTF-8) and the attachment
// mark '0' or '1', separated by zero bytes.
std::string RowValue(const display::EmailRow& row);

// The list row a stored value holds; false when the value is not a row of ours.
bool ParseRowValue(std::string_view value, display::EmailRow& row);

} // namespace mailindex
