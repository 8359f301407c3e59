// Reads arbitrary bytes as the list row an index stores: a value that is not a row of ours is refused, one
// that is holds no more text than its bytes, and a row of valid UTF-8 is stored again byte for byte.
#include "index/RowValue.h"

#include <QByteArrayView>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    display::EmailRow row;
    if (!mailindex::ParseRowValue(value, row))
        return 0;
    const qsizetype texts = row.strTo.size() + row.strFrom.size() + row.strSubject.size() + row.strDate.size();
    if (static_cast<size_t>(texts) > size)
        std::abort(); // more text than the value's bytes
    if (QByteArrayView(value.data(), static_cast<qsizetype>(size)).isValidUtf8() && mailindex::RowValue(row) != value)
        std::abort(); // a valid row does not come back as it was stored
    return 0;
}
