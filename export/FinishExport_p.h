#pragma once
#include "jobs/JobContext.h"

#include <QString>

namespace exports {

// The end every export run shares: a line when Stop ended it, the done text as a line, the progress bar
// hidden, the running flag given back, then the done text in a box.
void FinishExport(jobs::JobContext& ctx, const QString& done);

} // namespace exports
