#pragma once
#include "index/IndexedEmail.h"

#include <string>
#include <xapian.h>

namespace mailindex {

// The Xapian document of an email: its words with and without their field's prefix, its boolean terms,
// its date value and its list row as a value.
Xapian::Document MakeIndexDocument(const IndexedEmail& email, Xapian::TermGenerator& terms);

// A date value of the index: the instant as "yyyyMMddhhmmss" in UTC.
std::string DateValue(qint64 secondsSinceEpoch);

} // namespace mailindex
