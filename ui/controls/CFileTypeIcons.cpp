#include "ui/controls/CFileTypeIcons.h"

#include <QApplication>
#include <QMimeDatabase>
#include <QStyle>

namespace {

// A desktop without an icon theme (or one without file-type icons) borrows Adwaita's, which the program
// depends on; the desktop's own theme still wins wherever it has an icon.
void UseFallbackTheme()
{
    static const bool once = [] {
        const QString fallback = QStringLiteral("Adwaita");
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(fallback);
        else
            QIcon::setFallbackThemeName(fallback);
        return true;
    }();
    (void)once;
}

} // namespace

QIcon CFileTypeIcons::GetFileIcon(const QString& fileName)
{
    UseFallbackTheme();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    return icon;
}
