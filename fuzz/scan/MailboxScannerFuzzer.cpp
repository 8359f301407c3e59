// Scans arbitrary bytes as a mailbox and as an .imm container, read in blocks and mapped, and checks the
// offset tables: ascending, within the file, ending in its length.
#include "fuzz/MemoryFile.h"
#include "scan/MboxFileScanner.h"

#include <algorithm>
#include <cstdlib>

namespace {

void Check(const MessageOffsetTable& offsets, size_t size)
{
    if (size > 0 && (offsets.empty() || offsets.back() != size || !std::is_sorted(offsets.begin(), offsets.end())))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const MemoryFile file(data, size);
    for (const bool mapped : {false, true}) {
        MboxFileScanner mbox;
        if (!mbox.Open(file.Path()))
            return 0;
        mbox.m_bAllowMapping = mapped;
        mbox.ScanFromLines();
        Check(mbox.m_offsets, size);

        MboxFileScanner imm;
        imm.Open(file.Path());
        imm.m_bAllowMapping = mapped;
        imm.ScanMimeVersion(file.Path());
        Check(imm.m_offsets, size);
    }
    return 0;
}
