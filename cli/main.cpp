/*
 * Builds the application object, turns each argument into a string that keeps its bytes, and runs
 * the first table command whose name equals the first argument with a fresh session and the
 * remaining arguments. Otherwise it prints usage and exits with 2.
 */
#include "cli/CommandTable.h"
#include "cli/PdfExport.h"
#include "platform/NativePath.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    const std::unique_ptr<QCoreApplication> app = cli::CreateCliApplication(argc, argv);
    // File names keep their bytes, even those that are not UTF-8.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(platform::PathFromNative(argv[i]));
    for (const cli::Command& command : cli::Commands()) {
        if (!args.isEmpty() && args.first() == QLatin1String(command.name)) {
            cli::CliSession session;
            return command.run(session, args.mid(1));
        }
    }
    std::fprintf(stderr, "%s\n", cli::UsageText().toLocal8Bit().constData());
    return cli::Fail(2, args.isEmpty() ? QStringLiteral("no command given") : QStringLiteral("unknown command ") + args.first());
}
