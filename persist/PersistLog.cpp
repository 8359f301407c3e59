#include "persist/PersistLog_p.h"

Q_LOGGING_CATEGORY(lcPersist, "orlanda.persist", QtCriticalMsg)
