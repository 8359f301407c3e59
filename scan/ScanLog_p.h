#pragma once
#include <QLoggingCategory>

namespace scan {

// Developer diagnostics of scan/: failures a user need not see. Off unless enabled, e.g. with
// QT_LOGGING_RULES="orlanda.scan=true".
Q_DECLARE_LOGGING_CATEGORY(lcScan)

} // namespace scan
