#pragma once
#include "jobs/JobContext.h"

namespace jobs {

// True while a job runs or the last worker has not yet finished.
bool IsJobRunning(const JobContext& ctx);

// True, after telling the user, while a job runs or the last worker has not yet finished.
bool RefuseWhileRunning(JobContext& ctx);

// The busy rule of a command that starts a job: refuses as above, else takes the busy flag.
bool BeginJob(JobContext& ctx);

} // namespace jobs
