/*
 * Writes an attachment under a safe, unique name, splitting the name at its last dot so that a
 * number is added before the extension.
 */
#include "export/AttachmentFile.h"

#include "export/SafeFileName_p.h"
#include "export/UniqueFile_p.h"


namespace exports {

namespace {

constexpr qsizetype kNameLength = 120;

} // namespace

QString WriteAttachmentFile(
    const QString& folder, const QString& attachmentName, const std::function<bool(QFile&)>& write)
{
    QString name = SafeFileNamePart(attachmentName, kNameLength);
    if (name.isEmpty())
        name = QStringLiteral("attachment");
    // With dot > 0, ".profile" stays whole as the base, and "a.tar.gz" splits into "a.tar" and
    // ".gz".
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    QFile file;
    if (!CreateUniqueFile(folder, base, extension, file))
        return QString();
    // The flush is checked too, so a write that fails while still buffered also removes the file.
    if (!write(file) || !file.flush()) {
        file.remove();
        return QString();
    }
    file.close();
    return file.fileName();
}

} // namespace exports
