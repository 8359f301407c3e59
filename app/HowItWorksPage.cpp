/*
 * Copies the bundled help page from the resources into a folder under the user's generic data
 * location and returns a file URL to that copy. It returns an empty string when the page cannot be
 * read, the folder cannot be made or the copy cannot be written.
 */
#include "app/HowItWorksPage.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace app {

QString HowItWorksPageUrl()
{
    QFile page(QStringLiteral(":/help/how-it-works.html"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/KavrenOrlandaConvtv17.0");
    if (!page.open(QIODevice::ReadOnly) || !QDir().mkpath(folder))
        return QString();
    QSaveFile copy(folder + QStringLiteral("/how-it-works.html"));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier copy in place; write returns -1 on error.
    if (!copy.open(QIODevice::WriteOnly) || copy.write(page.readAll()) < 0 || !copy.commit())
        return QString();
    return QUrl::fromLocalFile(copy.fileName()).toString();
}

} // namespace app
