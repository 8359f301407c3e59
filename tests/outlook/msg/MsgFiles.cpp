/*
 * Helpers for the .msg tests: fixture paths come from the ORLANDA_SOURCE_DIR environment variable,
 * files are read whole, and a raw e-mail is built into an Outlook message and written out as a
 * .msg file.
 */
#include "tests/outlook/msg/MsgFiles.h"

#include "outlook/MsgWriter.h"
#include "outlook/OutlookMessageBuilder.h"

#include <QFile>

QString MsgFixturePath(const QString& name)
{
    return qEnvironmentVariable("ORLANDA_SOURCE_DIR") + QStringLiteral("/tests/outlook/msg/") + name;
}

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteMsgOf(const QByteArray& rawEmail, std::int64_t fallbackFileTime, const QString& path)
{
    QFile file(path);
    // The file is opened before the message is built, so an unwritable path fails without building
    // anything.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const outlook::OutlookMessage message =
        outlook::BuildOutlookMessage(std::string_view(rawEmail.constData(), rawEmail.size()), fallbackFileTime);
    return outlook::WriteMsgFile(message, file.handle());
}
