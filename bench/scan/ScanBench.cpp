// Scanner throughput beside the memory-bandwidth floor.
//   bench_scan generate FILE MEGABYTES   writes a generated mbox corpus
//   bench_scan floor|floor-read|mapped|buffered|sse2|scalar FILE  prints messages found, median seconds of 5 runs and GB/s
#include "platform/CFile.h"
#include "scan/MboxFileScanner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Mail-like text: headers, wrapped body lines, now and then a base64 attachment block.
int Generate(const char* path, long megabytes)
{
    std::FILE* out = std::fopen(path, "wb");
    if (!out)
        return 1;
    std::mt19937 random(42);
    const char* words[] = {"the", "meeting", "Friday", "report", "and", "please", "From", "review", "attached",
                           "budget", "for", "team", "Regards", "schedule", "update", "of", "a", "Thanks"};
    const char* base64 = "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5ejAxMjM0NTY3ODkrLw";
    // Megabytes here are MiB: 100 means 104,857,600 bytes. The mail that crosses the target is
    // still written whole, so the file ends slightly larger.
    const long long target = megabytes * 1024LL * 1024LL;
    long long written = 0;
    std::string mail;
    for (int n = 0; written < target; ++n) {
        // Each mail opens with a "From " separator line and ends with the blank line added below.
        mail = "From sender" + std::to_string(n) + "@example.com Mon Jan  1 10:00:00 2024\n"
             + "From: Sender <sender" + std::to_string(n) + "@example.com>\nTo: team@example.com\n"
             + "Subject: Report " + std::to_string(n) + "\nDate: Mon, 1 Jan 2024 10:00:00 +0000\n"
             + "MIME-Version: 1.0\nContent-Type: text/plain\n\n";
        // 5 to 44 body lines of 4 to 13 words each.
        for (int line = random() % 40 + 5; line > 0; --line) {
            for (int word = random() % 10 + 4; word > 0; --word)
                mail += std::string(words[random() % std::size(words)]) + ' ';
            // Each line ends in a space after its last word; that space becomes the line break.
            mail.back() = '\n';
        }
        // About one mail in four gets 0 to 199 lines of the base64 block.
        if (random() % 4 == 0)
            for (int line = random() % 200; line > 0; --line)
                mail += std::string(base64, 76) + '\n';
        mail += '\n';
        written += (long long)(std::fwrite(mail.data(), 1, mail.size(), out));
    }
    // A failed close, including a failed final flush, makes the exit status 1.
    return std::fclose(out) == 0 ? 0 : 1;
}

// The floor: memchr for line breaks in a mapping, each tested for a following "From ".
uint64_t CountFloor(const CFile& file)
{
    CFileMapping mapping;
    if (!mapping.Map(file))
        return 0;
    const unsigned char* data = mapping.Data();
    const uint64_t size = mapping.Size();
    uint64_t count = 0;
    // Searches only the bytes left after p; ++p steps past each break it finds.
    for (const unsigned char* p = data; (p = static_cast<const unsigned char*>(std::memchr(p, '\n', size - (p - data))));
         ++p)
        if (uint64_t(p - data) + 6 <= size && std::memcmp(p + 1, "From ", 5) == 0)
            ++count;
    return count;
}

// The same count over 1 MiB reads, carrying the last 5 bytes of each buffer into the next.
uint64_t CountFloorRead(const CFile& file)
{
    // Room for five carried bytes in front of a full 1 MiB read.
    std::string buffer(5 + (1 << 20), '\0');
    uint64_t count = 0, offset = 0;
    size_t kept = 0;
    // Each read lands after the carried bytes; the loop ends on a read of zero or an error.
    for (int64_t got; (got = file.ReadAt(offset, buffer.data() + kept, 1 << 20)) > 0; offset += uint64_t(got)) {
        const char* data = buffer.data();
        const size_t size = kept + size_t(got);
        for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\n', size - (p - data)))); ++p)
            if (size_t(p - data) + 6 <= size && std::memcmp(p + 1, "From ", 5) == 0)
                ++count;
        // keep the tail that may still hold the start of a match: the last 5 bytes, never a whole match
        kept = std::min<size_t>(5, size);
        // A break among the last five bytes failed the six-byte bound, so it is tested again next
        // round with its followers, never twice. memmove is used because the tail and the front
        // overlap in short buffers.
        std::memmove(buffer.data(), data + size - kept, kept);
    }
    return count;
}

uint64_t CountScanner(const char* path, bool mapped, scan::VectorPath vectorPath)
{
    MboxFileScanner scanner;
    // The scanner opens the file by path on every run, so its open cost is timed, unlike in the
    // floor modes.
    if (!scanner.Open(QString::fromLocal8Bit(path)))
        return 0;
    scanner.m_bAllowMapping = mapped;
    scanner.m_vectorPath = vectorPath;
    scanner.ScanFromLines();
    return scanner.m_offsets.size() - 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "generate") == 0)
        return Generate(argv[2], std::atol(argv[3]));
    if (argc != 3)
        return std::fprintf(stderr, "usage: bench_scan generate FILE MB | floor|floor-read|mapped|buffered|sse2|scalar FILE\n"), 2;
    const std::string mode = argv[1];
    CFile file;
    if (!file.Open(QString::fromLocal8Bit(argv[2])))
        return 1;
    std::vector<double> seconds;
    uint64_t count = 0;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // "mapped" allows mapping; "buffered" and any other word fall to the same branch without
        // it, all on the widest vector path.
        count = mode == "floor" ? CountFloor(file)
            : mode == "floor-read" ? CountFloorRead(file)
            : mode == "sse2" ? CountScanner(argv[2], false, scan::VectorPath::Sse2)
            : mode == "scalar" ? CountScanner(argv[2], false, scan::VectorPath::Scalar)
                                   : CountScanner(argv[2], mode == "mapped", scan::WidestVectorPath());
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    // With five runs, index 2 is the median.
    const double median = seconds[seconds.size() / 2];
    // File bytes over median seconds: 2,000,000,000 bytes in 0.5 s prints 4.00 GB/s.
    std::printf("%-9s messages %llu  %.3f s  %.2f GB/s\n", mode.c_str(), (unsigned long long)count, median,
                double(file.GetLength()) / median / 1e9);
    return 0;
}
