/*
 * Build without PDF export: a plain console application and an empty export runner.
 */
#include "cli/PdfExport.h"

namespace cli {

std::unique_ptr<QCoreApplication> CreateCliApplication(int& argc, char** argv)
{
    return std::make_unique<QCoreApplication>(argc, argv);
}

ExportRunner PdfExportRunner() { return {}; }

} // namespace cli
