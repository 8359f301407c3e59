#pragma once
#include <QLoggingCategory>

namespace display {

// Developer diagnostics of display/: failures a user need not see. Off unless enabled, e.g. with
// QT_LOGGING_RULES="orlanda.display=true".
Q_DECLARE_LOGGING_CATEGORY(lcDisplay)

} // namespace display
