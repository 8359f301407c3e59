#include "ui/UiLog_p.h"

Q_LOGGING_CATEGORY(lcUi, "orlanda.ui", QtCriticalMsg)
