#pragma once
#include <QLoggingCategory>

namespace app {

// Developer diagnostics of app/: failures a user need not see. Off unless enabled, e.g. with
// QT_LOGGING_RULES="orlanda.app=true".
Q_DECLARE_LOGGING_CATEGORY(lcApp)

} // namespace app
