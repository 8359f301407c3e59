#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// The fixtures folder of the .msg tests.
QString MsgFixturePath(const QString& name);
QByteArray ReadWholeFile(const QString& path);
// Builds the Outlook message of rawEmail and writes it to path as a .msg file; false when that fails.
bool WriteMsgOf(const QByteArray& rawEmail, std::int64_t fallbackFileTime, const QString& path);
