#pragma once
#include "jobs/JobContext.h"

#include <functional>
#include <optional>

namespace jobs {

// A command's answer to "may it start?": the work its worker runs, or nothing when it was refused or
// cancelled (the command has then told the user, and the busy flag is free).
using JobWork = std::function<void(JobContext&)>;
using PreparedJob = std::optional<JobWork>;

} // namespace jobs
