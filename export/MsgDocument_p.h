#pragma once
#include "export/ExportedEmail_p.h"

#include <QDateTime>
#include <QFile>

namespace exports {

// Writes email as an Outlook item (.msg) to file, which is open and empty. Without a usable Date header the
// date of its mbox "From " line stands for the time sent, else mailboxTime. False when a write failed.
bool WriteMsgDocument(const ExportedEmail& email, const QDateTime& mailboxTime, QFile& file);

} // namespace exports
