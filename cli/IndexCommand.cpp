/*
 * Handles the index and search commands. Both scan the named files and bring each file's index up
 * to date, reporting progress on standard error. index prints one JSON line per file. search then
 * runs the query over the same paths and prints one JSON line per hit. Exit status is 1 when a
 * file could not be opened or indexed, and 2 for a usage or query error.
 */
#include "cli/CommandTable.h"
#include "cli/JsonText.h"

#include "index/IndexUpdate.h"
#include "index/MailboxSearch.h"

#include <QElapsedTimer>
#include <cstdio>

namespace cli {

namespace {

// "indexing NAME: i / n" on standard error, at most about every tenth of the file.
class StderrProgress : public IProgressNotify {
public:
    explicit StderrProgress(const QString& name) : m_name(name.toLocal8Bit()) {}

    // A new range resets the threshold, so the first position reported after it always prints.
    void ProgressRange(int64_t, int64_t upper) override { m_total = upper; m_next = 0; }
    void ProgressPos(int64_t pos) override
    {
        if (pos < m_next)
            return;
        std::fprintf(stderr, "indexing %s: %lld / %lld\n", m_name.constData(), static_cast<long long>(pos),
            static_cast<long long>(m_total));
        // A total of 1000 prints at positions 0, 100, 200 and so on. A total below 10 gives a step
        // of 1.
        m_next = pos + std::max<int64_t>(1, m_total / 10);
    }

private:
    QByteArray m_name;
    int64_t m_total = 0;
    int64_t m_next = 0;
};

// Each line is flushed so a reader of the pipe sees every result as soon as it is written.
void PrintLine(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

// Scans the files and brings their indexes up to date; false when a file could not be opened or its
// index not written. print: one JSON line per file.
bool UpdateIndexes(CliSession& session, const QStringList& paths, bool print)
{
    session.Scan(paths);
    bool ok = true;
    // The flag stays at 1 throughout, so no update is ever asked to stop early.
    const std::atomic<int> running{1};
    for (const ScannedFileEntry& entry : session.Context().frame.m_vecScannedFiles) {
        if (!entry.pScanner || !entry.pScanner->IsOpen()) {
            // Fail returns 1, so ok becomes false and the loop moves on to the next file.
            ok = Fail(1, QStringLiteral("cannot open ") + entry.strPath) == 0;
            continue;
        }
        QElapsedTimer timer;
        timer.start();
        StderrProgress progress(entry.strPath);
        const mailindex::IndexUpdate update = mailindex::UpdateMailboxIndex(entry, running, progress);
        if (!update.ok)
            ok = Fail(1, QStringLiteral("cannot index ") + entry.strPath + QStringLiteral(": ") + update.error) == 0;
        if (print) {
            PrintLine("{\"path\":" + JsonString(entry.strPath) + ",\"count\":" + QByteArray::number(update.count)
                + ",\"added\":" + QByteArray::number(update.added) + ",\"rebuilt\":"
                + (update.rebuilt ? "true" : "false") + ",\"seconds\":"
                + QByteArray::number(double(timer.elapsed()) / 1000.0, 'f', 3) + "}\n");
        }
    }
    return ok;
}

QStringList AbsolutePaths(const QStringList& files)
{
    QStringList paths;
    for (const QString& file : files)
        paths << CliSession::AbsolutePath(file);
    return paths;
}

} // namespace

int RunIndexCommand(CliSession& session, const QStringList& args)
{
    if (args.isEmpty())
        return Fail(2, QStringLiteral("index needs at least one FILE"));
    return UpdateIndexes(session, AbsolutePaths(args), true) ? 0 : 1;
}

int RunSearchCommand(CliSession& session, const QStringList& args)
{
    if (args.size() < 2)
        return Fail(2, QStringLiteral("search needs QUERY and at least one FILE"));
    const QStringList paths = AbsolutePaths(args.mid(1));
    // The search runs even when indexing failed; that failure only turns the final status into 1.
    const bool indexed = UpdateIndexes(session, paths, false);
    // Hits carry nMailbox as a position in paths, which is used below to name their file.
    const mailindex::SearchOutcome outcome = mailindex::SearchMailboxes(args[0], paths);
    if (!outcome.error.isEmpty())
        return Fail(2, QStringLiteral("the query does not parse: ") + outcome.error);
    for (const display::EmailRow& row : outcome.hits) {
        PrintLine("{\"path\":" + JsonString(paths[row.nMailbox]) + ",\"index\":" + QByteArray::number(row.nItemData)
            + ",\"subject\":" + JsonString(row.strSubject) + ",\"from\":" + JsonString(row.strFrom)
            + ",\"to\":" + JsonString(row.strTo) + ",\"date\":" + JsonString(row.strDate) + "}\n");
    }
    return indexed ? 0 : 1;
}

} // namespace cli
