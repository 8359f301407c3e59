/*
 * Reads and writes the program's settings through a QSettings object built anew on each call,
 * under a fixed organization and application name.
 */
#include "platform/SettingsStore.h"

#include <QSettings>

namespace platform {

namespace {

QSettings Store()
{
    return QSettings(QStringLiteral("KavrenOrlandaConvtv17.0"), QStringLiteral("Kavren Orlanda"));
}

} // namespace

int ReadApplicationLook()
{
    bool ok = false;
    // A value that is not a number fails toInt and gives the default, as does an out-of-range
    // value such as 220.
    const int look = Store().value(QStringLiteral("ApplicationLook"), kDefaultApplicationLook).toInt(&ok);
    const bool known = ok && look >= kFirstApplicationLook && look <= kLastApplicationLook;
    return known ? look : kDefaultApplicationLook;
}

void WriteApplicationLook(int look)
{
    WriteSetting(QStringLiteral("ApplicationLook"), look);
}

QVariant ReadSetting(const QString& name)
{
    return Store().value(name);
}

void WriteSetting(const QString& name, const QVariant& value)
{
    QSettings store = Store();
    store.setValue(name, value);
    // sync writes the value at once instead of when the object goes away.
    store.sync();
}

} // namespace platform
