/*
 * Defines the platform diagnostics category, enabled only for critical messages by default.
 */
#include "platform/PlatformLog_p.h"

namespace platform {

Q_LOGGING_CATEGORY(lcPlatform, "orlanda.platform", QtCriticalMsg)

} // namespace platform
