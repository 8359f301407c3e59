/*
 * The C locale keeps month names and AM/PM in English whatever the system locale.
 */
#include "jobs/StatusTime.h"

#include <QLocale>

namespace jobs {

QString StatusTimeText(const QDateTime& time)
{
    return QLocale::c().toString(time, QStringLiteral("MMM-dd-yyyy(hh-mm-ss-AP)"));
}

} // namespace jobs
