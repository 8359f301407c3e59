// Scans arbitrary bytes as a mailbox and as an .imm container, read in blocks and mapped, and checks the
// offset tables: within the file and ending in its length, the mailbox's ascending. (An .imm table may step
// back: a message's start is searched for behind its "MIME-Version" line, up to the one before.)
#include "fuzz/MemoryFile.h"
#include "scan/MboxFileScanner.h"

#include <algorithm>
#include <cstdlib>

namespace {

void Check(const MessageOffsetTable& offsets, size_t size, bool ascending)
{
    if (size == 0)
        return;
    const bool within = std::all_of(offsets.begin(), offsets.end(), [&](uint64_t offset) { return offset <= size; });
    if (offsets.empty() || offsets.back() != size || !within
        || (ascending && !std::is_sorted(offsets.begin(), offsets.end())))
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
        Check(mbox.m_offsets, size, true);

        MboxFileScanner imm;
        imm.Open(file.Path());
        imm.m_bAllowMapping = mapped;
        imm.ScanMimeVersion(file.Path());
        Check(imm.m_offsets, size, false);
    }
    return 0;
}
