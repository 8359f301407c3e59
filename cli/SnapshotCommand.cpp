/*
 * Handles "snapshot save OUT FILE..." and "snapshot load IN" through the persist layer. Save scans
 * the named mailboxes and writes the session's state to OUT; load reads IN back into the session
 * and prints its files. Both pass the target path as the frame's chosen file before the persist
 * call, which reads it from the session context.
 */
#include "cli/CommandTable.h"
#include "cli/OutputPath.h"

#include "persist/SnapshotCommands.h"

namespace cli {

namespace {

int Save(CliSession& session, const QStringList& args)
{
    if (args.size() < 2)
        return Fail(2, QStringLiteral("snapshot save needs OUT and at least one FILE"));
    QStringList paths;
    for (const QString& file : args.mid(1))
        paths << CliSession::AbsolutePath(file);
    // OUT is compared with the absolute input paths, so a save cannot overwrite a mailbox it is
    // about to scan.
    if (IsOneOfTheInputs(CliSession::AbsolutePath(args.first()), paths))
        return Fail(2, QStringLiteral("OUT must not be one of the mailboxes: ") + args.first());
    session.Scan(paths);
    // A file that failed to open does not stop the save: the snapshot is still written, and the
    // exit code becomes 1 only afterwards, unless the write itself failed first.
    const bool allOpened = session.PrintScannedFiles();
    session.Frame().SetChosenFile(CliSession::AbsolutePath(args.first()));
    if (persist::OnSaveSnapshot(session.Context()) != persist::SnapshotOutcome::Done)
        return Fail(1, QStringLiteral("cannot write ") + args.first());
    return allOpened ? 0 : Fail(1, QStringLiteral("a named file could not be opened"));
}

int Load(CliSession& session, const QStringList& args)
{
    if (args.size() != 1)
        return Fail(2, QStringLiteral("snapshot load needs exactly one IN"));
    session.Frame().SetChosenFile(CliSession::AbsolutePath(args.first()));
    const persist::SnapshotOutcome outcome = persist::OnLoadSnapshot(session.Context());
    // The files are printed before the outcome is checked, so they are listed for every outcome,
    // failed or damaged included.
    session.PrintScannedFiles();
    if (outcome == persist::SnapshotOutcome::FileFailed)
        return Fail(1, QStringLiteral("cannot open ") + args.first());
    if (outcome == persist::SnapshotOutcome::Damaged)
        return Fail(1, args.first() + QStringLiteral(" is damaged"));
    return 0;
}

} // namespace

int RunSnapshotCommand(CliSession& session, const QStringList& args)
{
    if (!args.isEmpty() && args.first() == QLatin1String("save"))
        return Save(session, args.mid(1));
    if (!args.isEmpty() && args.first() == QLatin1String("load"))
        return Load(session, args.mid(1));
    return Fail(2, QStringLiteral("snapshot needs save or load"));
}

} // namespace cli
