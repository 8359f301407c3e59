#pragma once
#include <QLoggingCategory>

namespace ui {

// Developer diagnostics of ui/: failures a user need not see. Off unless enabled, e.g. with
// QT_LOGGING_RULES="orlanda.ui=true".
Q_DECLARE_LOGGING_CATEGORY(lcUi)

} // namespace ui
