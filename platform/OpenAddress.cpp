/*
 * Tries the desktop opener first and shows the address for copying only when that fails.
 */
#include "platform/OpenAddress.h"

namespace platform {

bool OpenAddress(IUserPrompts& prompts, const QString& address)
{
    if (prompts.OpenUrl(address))
        return true;
    prompts.MessageBox(QStringLiteral("No program could open this address. Copy it from here:\n\n") + address);
    return false;
}

} // namespace platform
