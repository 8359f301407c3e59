// Preview rendering time for the hostile series: an HTML part of N "=" beside a part with a Content-ID,
// N = 50k, 100k, 200k, 400k (more with arguments). Prints the best of 3 runs per size and the factor per
// doubling (linear time is 2, the old renderer took 4), beside a floor: one copy of the same bytes.
//   bench_preview [N...]
#include "display/PreviewRenderer.h"

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QByteArray HostileEmail(long n)
{
    return "From: a@example.com\r\nSubject: equals\r\nContent-Type: multipart/related; boundary=b\r\n\r\n"
           "--b\r\nContent-Type: text/html\r\n\r\n<html><body><p>"
        + QByteArray(n, '=') + "</p><img src=\"cid:logo@x\"></body></html>\r\n"
           "--b\r\nContent-Type: image/png\r\nContent-ID: <logo@x>\r\nContent-Transfer-Encoding: base64\r\n\r\n"
           "iVBORw0KGgo=\r\n--b--\r\n";
}

template <class F> double BestSeconds(F&& run)
{
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<long> sizes = {50'000, 100'000, 200'000, 400'000};
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i)
            sizes.push_back(std::atol(argv[i]));
    }
    std::printf("%10s %12s %10s %12s\n", "N", "render s", "factor", "copy s");
    double previous = 0;
    for (const long n : sizes) {
        const QByteArray email = HostileEmail(n);
        qsizetype pageSize = 0;
        const double render = BestSeconds([&] {
            const display::PreviewRenderer renderer(email);
            pageSize += renderer.PageHtml([](qsizetype i) { return "part:" + QByteArray::number(i); }).size();
        });
        const double copy = BestSeconds([&] { pageSize += QByteArray(email.constData(), email.size()).size(); });
        std::printf("%10ld %12.4f %10s %12.6f\n", n, render,
            previous > 0 ? QByteArray::number(render / previous, 'f', 2).constData() : "-", copy);
        previous = render;
    }
    return 0;
}
