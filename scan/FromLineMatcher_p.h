#pragma once
#include "scan/ByteSpan_p.h"
#include "scan/MboxFileScanner.h"
#include "scan/VectorPath.h"

namespace scan {

// Finds a line break (LF or CR) followed by "From " and records the offset of the break.
class FromLineMatcher : public BlockMatcher {
public:
    FromLineMatcher(MessageOffsetTable& offsets, uint64_t length, VectorPath path)
        : m_offsets(offsets), m_length(length), m_path(path)
    {
    }
    void Match(const ByteSpan& span, uint64_t begin, uint64_t end) override;

private:
    MessageOffsetTable& m_offsets;
    uint64_t m_length;
    VectorPath m_path;
};

} // namespace scan
