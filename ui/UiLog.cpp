/*
 * Defines the ui category; only critical messages are on by default.
 */
#include "ui/UiLog_p.h"

namespace ui {

Q_LOGGING_CATEGORY(lcUi, "orlanda.ui", QtCriticalMsg)

} // namespace ui
