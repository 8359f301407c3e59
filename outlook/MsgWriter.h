#pragma once
#include "outlook/OutlookMessage.h"

namespace outlook {

// Writes message as an Outlook item file (.msg): a compound file holding its property streams, recipient
// and attachment storages and the named-property mapping. fd is an empty file open for writing and
// seeking, and stays open. False when a write failed: the file is then incomplete and the caller removes it.
bool WriteMsgFile(const OutlookMessage& message, int fd);

} // namespace outlook
