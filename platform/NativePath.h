#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// File names on Linux are bytes, not always UTF-8 (an old archive named in Latin-1). A path text keeps each
// byte that is not part of valid UTF-8 as the lone surrogate U+DC80..U+DCFF (Python's "surrogateescape"),
// so the bytes survive the text, the frame's messages and a snapshot file, and open the same file again.
QString PathFromNative(QByteArrayView native);
QByteArray NativePath(const QString& path);

// The path as a person reads it: each kept byte shown as U+FFFD.
QString ReadablePath(QString path);

// Whether the file a path text names exists, and whether it is a folder (links followed).
bool PathExists(const QString& path);
bool PathIsFolder(const QString& path);

} // namespace platform
