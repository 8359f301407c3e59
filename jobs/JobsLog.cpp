/*
 * Defines the jobs logging category, with only critical messages enabled by default.
 */
#include "jobs/JobsLog_p.h"

namespace jobs {

Q_LOGGING_CATEGORY(lcJobs, "orlanda.jobs", QtCriticalMsg)

} // namespace jobs
