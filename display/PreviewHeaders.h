#pragma once
#include <QString>

// The header texts the preview pane paints.
struct PreviewHeaders {
    QString strSubject;
    QString strFrom;
    QString strTo;
    QString strDate;
};
