#pragma once
#include <string>

namespace mailindex {

// The term prefixes and value slots of a mailbox index, shared by the writer and the query.
namespace IndexTerms {
inline constexpr char kFrom[] = "F";
inline constexpr char kTo[] = "T";
inline constexpr char kCc[] = "C";
inline constexpr char kSubject[] = "S";
inline constexpr char kAttachment[] = "A";
inline constexpr char kHas[] = "XHAS";
inline constexpr char kType[] = "XTYPE";
inline constexpr char kMessageId[] = "Q";
inline constexpr char kHasAttachment[] = "XHASattachment";
// The Date header's instant in UTC as "yyyyMMddhhmmss", so ranges compare as strings.
inline constexpr unsigned kDateSlot = 0;
// The email's list row. Values are read as a stream in docid order, uncompressed, where document data
// would be inflated one document at a time.
inline constexpr unsigned kRowSlot = 1;
// Xapian refuses longer terms; boolean terms of ours are cut to this.
inline constexpr size_t kMaxBooleanTerm = 200;
} // namespace IndexTerms

} // namespace mailindex
