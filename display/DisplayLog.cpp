#include "display/DisplayLog_p.h"

Q_LOGGING_CATEGORY(lcDisplay, "orlanda.display", QtCriticalMsg)
