/*
 * Defines the app logging category; by default only critical messages are shown.
 */
#include "app/AppLog_p.h"

namespace app {

Q_LOGGING_CATEGORY(lcApp, "orlanda.app", QtCriticalMsg)

} // namespace app
