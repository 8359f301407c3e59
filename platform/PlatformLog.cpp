#include "platform/PlatformLog_p.h"

Q_LOGGING_CATEGORY(lcPlatform, "orlanda.platform", QtCriticalMsg)
