/*
 * Byte searches over raw message data that jump between candidate positions with memchr, and
 * switch to a Boyer-Moore search where a first-byte scan could become quadratic. Offsets are
 * counted from pData, and -1 means not found.
 */
#include "mime/ByteSearch_p.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace mime {

int64_t MimeFindCrLf(const char* pData, int64_t nFrom, int64_t nLength)
{
    for (int64_t i = nFrom; i + 1 < nLength; ++i) {
        // Searches for CR only up to the second-to-last byte, so pData[i+1] stays in range; a CR
        // in the last byte can't start a pair.
        const void* hit = std::memchr(pData + i, '\r', static_cast<size_t>(nLength - 1 - i));
        if (!hit)
            return -1;
        i = static_cast<const char*>(hit) - pData;
        // For a lone CR, the loop's ++i resumes the scan just after it.
        if (pData[i + 1] == '\n')
            return i;
    }
    return -1;
}

int64_t MimeFindBytes(const char* pData, int64_t nFrom, int64_t nLength, std::string_view needle)
{
    const auto m = static_cast<int64_t>(needle.size());
    // An empty needle, or fewer bytes left than the needle holds, gives -1.
    if (m == 0 || nLength - nFrom < m)
        return -1;
    // Scanning for the first byte and comparing is linear only when that byte does not recur in the needle.
    if (needle.find(needle[0], 1) != std::string_view::npos) {
        const char* end = pData + nLength;
        const char* hit = std::search(pData + nFrom, end, std::boyer_moore_searcher(needle.begin(), needle.end()));
        return hit == end ? -1 : hit - pData;
    }
    for (int64_t i = nFrom; i + m <= nLength; ++i) {
        // Limits memchr to the start positions where the whole needle still fits.
        const void* hit = std::memchr(pData + i, needle[0], static_cast<size_t>(nLength - m + 1 - i));
        if (!hit)
            return -1;
        i = static_cast<const char*>(hit) - pData;
        // The first byte already matched, so only the other m-1 bytes are compared; on a mismatch
        // ++i moves past this hit.
        if (std::memcmp(pData + i + 1, needle.data() + 1, static_cast<size_t>(m - 1)) == 0)
            return i;
    }
    return -1;
}

} // namespace mime
