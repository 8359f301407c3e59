#include "cli/CommandTable.h"
#include "cli/PdfExport.h"
#include "platform/NativePath.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    const std::unique_ptr<QCoreApplication> app = CreateCliApplication(argc, argv);
    // File names keep their bytes, even those that are not UTF-8.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(platform::PathFromNative(argv[i]));
    for (const Command& command : Commands()) {
        if (!args.isEmpty() && args.first() == QLatin1String(command.name)) {
            CliSession session;
            return command.run(session, args.mid(1));
        }
    }
    std::fprintf(stderr, "%s\n", UsageText().toLocal8Bit().constData());
    return Fail(2, args.isEmpty() ? QStringLiteral("no command given") : QStringLiteral("unknown command ") + args.first());
}
