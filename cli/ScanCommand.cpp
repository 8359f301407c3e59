/*
 * Runs the scan command: each FILE is made absolute and scanned, then the found files are printed;
 * the exit code is 1 when a file could not be opened or its scan was cut short.
 */
#include "cli/CommandTable.h"

namespace cli {

int RunScanCommand(CliSession& session, const QStringList& args)
{
    // Exit code 2 marks a usage error, 1 a failure of the files themselves.
    if (args.isEmpty())
        return Fail(2, QStringLiteral("scan needs at least one FILE"));
    QStringList paths;
    for (const QString& file : args)
        paths << CliSession::AbsolutePath(file);
    session.Scan(paths);
    if (!session.PrintScannedFiles())
        return Fail(1, QStringLiteral("a named file could not be opened"));
    for (const ScannedFileEntry& entry : session.Context().frame.m_vecScannedFiles) {
        if (entry.pScanner->m_bCutShort)
            return Fail(1, entry.strPath + QStringLiteral(" changed or could not be read completely"));
    }
    return 0;
}

} // namespace cli
