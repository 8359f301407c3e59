/*
 * Defines the display category; only critical messages are on unless the logging rules enable
 * more.
 */
#include "display/DisplayLog_p.h"

namespace display {

Q_LOGGING_CATEGORY(lcDisplay, "orlanda.display", QtCriticalMsg)

} // namespace display
