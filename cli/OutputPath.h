#pragma once
#include <QString>
#include <QStringList>

namespace cli {

// True when out names the same file as one of inputs (same device and inode, through any link or path):
// writing it would overwrite a mailbox that is only ever read.
bool IsOneOfTheInputs(const QString& out, const QStringList& inputs);

} // namespace cli
