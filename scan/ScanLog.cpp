#include "scan/ScanLog_p.h"

Q_LOGGING_CATEGORY(lcScan, "orlanda.scan", QtCriticalMsg)
