/*
 * Lists the byte-search paths this build and processor can run, Scalar always first, and caches
 * the widest one on its first call.
 */
#include "scan/VectorPath.h"

namespace scan {

std::vector<VectorPath> SupportedVectorPaths()
{
    std::vector<VectorPath> paths{VectorPath::Scalar};
#if defined(__SSE2__)
    paths.push_back(VectorPath::Sse2);
    if (__builtin_cpu_supports("avx2"))
        paths.push_back(VectorPath::Avx2);
#endif
    return paths;
}

VectorPath WidestVectorPath()
{
    static const VectorPath widest = SupportedVectorPaths().back();
    return widest;
}

} // namespace scan
