/*
 * Blocks every request whose URL scheme is not the preview scheme.
 */
#include "ui/controls/CPreviewRequestInterceptor.h"

#include "ui/controls/PreviewScheme.h"

void CPreviewRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (info.requestUrl().scheme() != QLatin1String(ui::kPreviewScheme))
        info.block(true);
}
