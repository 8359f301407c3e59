#include "jobs/JobsLog_p.h"

Q_LOGGING_CATEGORY(lcJobs, "orlanda.jobs", QtCriticalMsg)
