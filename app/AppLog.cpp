#include "app/AppLog_p.h"

Q_LOGGING_CATEGORY(lcApp, "orlanda.app", QtCriticalMsg)
