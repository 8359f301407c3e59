// Turns arbitrary bytes into an Outlook message and writes it as a .msg into an anonymous file.
#include "outlook/MsgWriter.h"
#include "outlook/OutlookMessageBuilder.h"

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const outlook::OutlookMessage message =
        outlook::BuildOutlookMessage(std::string_view(reinterpret_cast<const char*>(data), size), 0);
    const int fd = memfd_create("fuzz.msg", 0);
    if (fd >= 0) {
        outlook::WriteMsgFile(message, fd);
        close(fd);
    }
    return 0;
}
