#pragma once
#include <vector>

namespace scan {

// The instruction sets the scanner's byte search can run on, narrowest first.
enum class VectorPath { Scalar, Sse2, Avx2 };

// Every path this processor can run, narrowest first; the last is the one a scan uses.
std::vector<VectorPath> SupportedVectorPaths();
VectorPath WidestVectorPath();

} // namespace scan
