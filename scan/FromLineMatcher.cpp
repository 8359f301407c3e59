#include "scan/FromLineMatcher_p.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace scan {

namespace {

bool IsLineBreak(unsigned char c) { return c == '\n' || c == '\r'; }

// Records at - 1 when the "F" at at begins "From ".
void TestCandidate(const ByteSpan& span, uint64_t at, MessageOffsetTable& offsets)
{
    if (std::memcmp(span.Ptr(at), "From ", 5) == 0)
        offsets.push_back(at - 1);
}

#if defined(__SSE2__)
// Candidates of 16 positions from at on: bits of the positions that hold "F" right after a line break.
// Returns where the vector search stopped.
uint64_t SearchSse2(const ByteSpan& span, uint64_t at, uint64_t stop, MessageOffsetTable& offsets)
{
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), f = _mm_set1_epi8('F');
    for (; at + 16 <= stop; at += 16) {
        const __m128i current = _mm_loadu_si128(reinterpret_cast<const __m128i*>(span.Ptr(at)));
        const __m128i previous = _mm_loadu_si128(reinterpret_cast<const __m128i*>(span.Ptr(at - 1)));
        const __m128i isBreak = _mm_or_si128(_mm_cmpeq_epi8(previous, lf), _mm_cmpeq_epi8(previous, cr));
        for (unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(isBreak, _mm_cmpeq_epi8(current, f))));
             mask != 0; mask &= mask - 1)
            TestCandidate(span, at + unsigned(__builtin_ctz(mask)), offsets);
    }
    return at;
}

// The same search 32 positions at a time.
[[gnu::target("avx2")]] uint64_t SearchAvx2(const ByteSpan& span, uint64_t at, uint64_t stop, MessageOffsetTable& offsets)
{
    const __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r'), f = _mm256_set1_epi8('F');
    for (; at + 32 <= stop; at += 32) {
        const __m256i current = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(span.Ptr(at)));
        const __m256i previous = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(span.Ptr(at - 1)));
        const __m256i isBreak = _mm256_or_si256(_mm256_cmpeq_epi8(previous, lf), _mm256_cmpeq_epi8(previous, cr));
        for (unsigned mask = unsigned(_mm256_movemask_epi8(_mm256_and_si256(isBreak, _mm256_cmpeq_epi8(current, f))));
             mask != 0; mask &= mask - 1)
            TestCandidate(span, at + unsigned(__builtin_ctz(mask)), offsets);
    }
    return at;
}
#endif

} // namespace

// The search runs on the "F" of "From " and looks one byte back, a vector of positions at a time where it can.
void FromLineMatcher::Match(const ByteSpan& span, uint64_t begin, uint64_t end)
{
    constexpr uint64_t kWindow = 6;
    if (m_length < kWindow)
        return;
    const uint64_t stop = std::min(end + 1, m_length - kWindow + 2);
    uint64_t at = begin + 1;
#if defined(__SSE2__)
    if (m_path == VectorPath::Avx2)
        at = SearchAvx2(span, at, stop, m_offsets);
    if (m_path != VectorPath::Scalar)
        at = SearchSse2(span, at, stop, m_offsets);
#endif
    for (; at < stop; ++at)
        if (span.At(at) == 'F' && IsLineBreak(span.At(at - 1)))
            TestCandidate(span, at, m_offsets);
}

} // namespace scan
