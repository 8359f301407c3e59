/*
 * Holds the single table of commands, each with its name, its argument usage and its run function.
 * UsageText is built from the same table, so the help text always lists exactly the commands that
 * can run.
 */
#include "cli/CommandTable.h"

namespace cli {

const std::vector<Command>& Commands()
{
    // Built once, on the first call. The order here is the order of the usage lines.
    static const std::vector<Command> commands = {
        {"scan", "FILE...", RunScanCommand},
        {"snapshot", "save OUT FILE... | snapshot load IN", RunSnapshotCommand},
        {"export", "--format eml|html|pdf|rtf|msg|pst --out DIR [--hierarchy] [--single-pst] FILE...", RunExportCommand},
        {"list", "FILE | list --snapshot IN N", RunListCommand},
        {"preview", "FILE INDEX --out PATH", RunPreviewCommand},
        {"index", "FILE...", RunIndexCommand},
        {"search", "QUERY FILE...", RunSearchCommand},
    };
    return commands;
}

QString UsageText()
{
    QString text = QStringLiteral("usage:");
    // Each command adds a line such as "  orlanda-cli scan FILE...".
    for (const Command& command : Commands())
        text += QStringLiteral("\n  orlanda-cli %1 %2").arg(QString::fromLatin1(command.name), QString::fromLatin1(command.usage));
    return text;
}

} // namespace cli
