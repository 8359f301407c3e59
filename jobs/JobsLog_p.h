#pragma once
#include <QLoggingCategory>

namespace jobs {

// Developer diagnostics of jobs/: failures a user need not see. Off unless enabled, e.g. with
// QT_LOGGING_RULES="orlanda.jobs=true".
Q_DECLARE_LOGGING_CATEGORY(lcJobs)

} // namespace jobs
