#pragma once
#include <QLoggingCategory>

namespace platform {

// Developer diagnostics of platform/: failures a user need not see. Off unless enabled, e.g. with
// QT_LOGGING_RULES="orlanda.platform=true".
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

} // namespace platform
