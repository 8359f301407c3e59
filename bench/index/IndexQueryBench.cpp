// Times queries and the listing of an indexed mailbox: each query is run five times (index opened
// anew each time, as the window does) and its median printed; then the list rows read from the index.
// Usage: bench_index_query MBOX QUERIES_FILE   (one query a line; index the mailbox first)
#include "index/IndexReader.h"
#include "index/MailboxSearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double MedianMs(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_index_query MBOX QUERIES_FILE\n");
        return 2;
    }
    const QString mailbox = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QFile queries(QString::fromLocal8Bit(argv[2]));
    if (!queries.open(QIODevice::ReadOnly | QIODevice::Text))
        return 1;
    while (!queries.atEnd()) {
        const QString query = QString::fromUtf8(queries.readLine()).trimmed();
        if (query.isEmpty())
            continue;
        std::vector<double> times;
        size_t hits = 0;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer timer;
            timer.start();
            hits = mailindex::SearchMailboxes(query, {mailbox}).hits.size();
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        std::printf("%9.2f ms %7zu hits  %s\n", MedianMs(times), hits, query.toUtf8().constData());
    }
    QElapsedTimer timer;
    timer.start();
    mailindex::IndexReader reader;
    std::vector<display::EmailRow> rows;
    const bool ok = reader.Open(mailbox) && reader.Rows(rows);
    std::printf("listing from the index: %zu rows in %.3f s%s\n", rows.size(), double(timer.nsecsElapsed()) / 1e9,
        ok ? "" : " (no index)");
    return ok ? 0 : 1;
}
