// Reads arbitrary bytes as a snapshot file to its end or its damage: every length and count in it is
// hostile, so nothing may be read past the file or allocated beyond what it holds.
#include "fuzz/MemoryFile.h"
#include "persist/SnapshotFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const MemoryFile file(data, size);
    persist::SnapshotReader reader;
    if (!reader.Open(file.Path()))
        return 0;
    uint64_t stored = 0;
    for (persist::SnapshotRecord record; reader.Next(record) == persist::SnapshotReader::Status::Record; record = {}) {
        stored += uint64_t(record.strPath.size()) * 2 + record.offsets.size() * 8;
        if (stored > size)
            std::abort(); // more kept than the file holds
    }
    return 0;
}
