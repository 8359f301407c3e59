#pragma once
#include "platform/UserPrompts.h"

namespace platform {

// Hands a web page, local file or mailto: address to the desktop. When nothing takes it, a box shows the address
// so the user can copy it; a silent failure would look like a dead button. False when it could not be opened.
bool OpenAddress(IUserPrompts& prompts, const QString& address);

} // namespace platform
