#pragma once
#include <QString>

namespace platform {

// The user's desktop folder, created when missing; "" when it cannot be determined or made.
QString GetDesktopFolder();

} // namespace platform
