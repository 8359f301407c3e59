#pragma once
#include <QLoggingCategory>

namespace persist {

// Developer diagnostics of persist/: failures a user need not see. Off unless enabled, e.g. with
// QT_LOGGING_RULES="orlanda.persist=true".
Q_DECLARE_LOGGING_CATEGORY(lcPersist)

} // namespace persist
