/*
 * Defines the persist diagnostics category, enabled only for critical messages by default.
 */
#include "persist/PersistLog_p.h"

namespace persist {

Q_LOGGING_CATEGORY(lcPersist, "orlanda.persist", QtCriticalMsg)

} // namespace persist
