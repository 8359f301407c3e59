#pragma once
#include <QString>

namespace display {

// The header texts the preview pane paints.
struct PreviewHeaders {
    QString strSubject;
    QString strFrom;
    QString strTo;
    QString strDate;
};

} // namespace display
