#include "export/ExportLog_p.h"

Q_LOGGING_CATEGORY(lcExport, "orlanda.export", QtCriticalMsg)
