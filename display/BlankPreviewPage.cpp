/*
 * Writes an empty HTML page into the temporary folder for the preview pane to show.
 */
#include "display/BlankPreviewPage.h"

#include "display/TempNames_p.h"

#include <QFile>
#include <string_view>

namespace display {

QString CreateBlankPreviewPage(const QString& tempFolder)
{
    QFile page;
    const QString path = CreateTempFile(tempFolder, QStringLiteral(".html"), page);
    if (!path.isEmpty()) {
        static const char16_t kPage[] = u"<html><head><title></title></head><body></body></html>";
        // FF FE is the UTF-16LE byte order mark; each code unit follows with its low byte first,
        // so '<' (0x003C) becomes 3C 00.
        QByteArray bytes("\xFF\xFE", 2);
        for (const char16_t unit : std::u16string_view(kPage)) {
            bytes.append(char(unit & 0xFF));
            bytes.append(char(unit >> 8));
        }
        page.write(bytes);
    }
    return path;
}

} // namespace display
