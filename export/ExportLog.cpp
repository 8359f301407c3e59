/*
 * Defines the export diagnostics category; only critical messages pass by default.
 */
#include "export/ExportLog_p.h"

namespace exports {

Q_LOGGING_CATEGORY(lcExport, "orlanda.export", QtCriticalMsg)

} // namespace exports
