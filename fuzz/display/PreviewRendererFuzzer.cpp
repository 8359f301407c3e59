// Renders arbitrary bytes as a preview file; run with -max_len=1048576 so that time growing faster than the
// input shows as a timeout.
#include "display/PreviewRenderer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const display::PreviewRenderer renderer(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    renderer.PageHtml([](qsizetype index) { return "part:" + QByteArray::number(index); });
    return 0;
}
