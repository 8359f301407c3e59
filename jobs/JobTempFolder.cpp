/*
 * Gets the job's temporary folder under the configured base, logging the refusal reason when none
 * is given.
 */
#include "jobs/JobTempFolder.h"

#include "platform/TempFolder.h"

namespace jobs {

QString JobTempFolder(JobContext& ctx)
{
    QString refusal;
    const QString folder = platform::GetTempFolder(ctx.app.m_strTempPath, &refusal);
    if (folder.isEmpty())
        ctx.ui.OutputLine(refusal);
    return folder;
}

} // namespace jobs
