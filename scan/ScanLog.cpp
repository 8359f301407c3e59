/*
 * Defines the scan diagnostics category, which shows only critical messages by default.
 */
#include "scan/ScanLog_p.h"

namespace scan {

Q_LOGGING_CATEGORY(lcScan, "orlanda.scan", QtCriticalMsg)

} // namespace scan
