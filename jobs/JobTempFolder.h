#pragma once
#include "jobs/JobContext.h"

#include <QString>

namespace jobs {

// The private temporary folder below the job's chosen base; "" when it is refused, which the log then says
// (the job goes on without preview files).
QString JobTempFolder(JobContext& ctx);

} // namespace jobs
