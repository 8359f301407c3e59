#pragma once
#include <QLoggingCategory>

namespace exports {

// Developer diagnostics of export/: failures a user need not see. Off unless enabled, e.g. with
// QT_LOGGING_RULES="orlanda.export=true".
Q_DECLARE_LOGGING_CATEGORY(lcExport)

} // namespace exports
