#pragma once
#include <QString>
#include <QVariant>

namespace platform {

// The program's one setting, "ApplicationLook": the visual style id (210 to 219).
constexpr int kDefaultApplicationLook = 215;
constexpr int kFirstApplicationLook = 210;
constexpr int kLastApplicationLook = 219; // 219 follows the desktop's light or dark colours

// An unreadable or out-of-range stored value gives the default.
int ReadApplicationLook();
void WriteApplicationLook(int look);

// Other values under the same key (the window's layout); an invalid value when absent.
QVariant ReadSetting(const QString& name);
void WriteSetting(const QString& name, const QVariant& value);

} // namespace platform
