/*
 * Ends every export run: a Stop line if the flag is already cleared, the done line, hidden
 * progress, released flag, a box.
 */
#include "export/FinishExport_p.h"

namespace exports {

void FinishExport(jobs::JobContext& ctx, const QString& done)
{
    if (!ctx.app.g_bProcessRunning.IsRunning())
        ctx.ui.OutputLine(QStringLiteral("Saving has been stopped."));
    ctx.ui.OutputLine(done);
    ctx.ui.ShowProgressBar(false);
    ctx.app.g_bProcessRunning.Release();
    ctx.ui.MessageBox(done);
}

} // namespace exports
