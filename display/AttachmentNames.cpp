/*
 * Lists an email's attachment names from its headers alone. Line ends are repaired when needed,
 * the MIME parser loads only the headers, and each attachment part's name is decoded with the
 * message's declared charset.
 */
#include "display/AttachmentNames.h"

#include "display/HeaderText.h"
#include "display/LineEnds.h"
#include "mime/MimeMessage.h"

#include <QFile>
#include <list>
#include <utility>

namespace display {

namespace {

bool ReadWholeFile(const QString& path, QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data = file.readAll();
    return true;
}

} // namespace

QStringList ReadAttachmentNames(const QString& path)
{
    QByteArray data;
    // An unreadable file gives the same empty list as an email without attachments.
    if (!ReadWholeFile(path, data))
        return QStringList();
    return AttachmentNamesOf(std::move(data));
}

QStringList AttachmentNamesOf(QByteArray data)
{
    bool inserted = false;
    // Bare LF endings get a CR first whenever LineEndFixOf reports that a fix is needed.
    if (LineEndFixOf(data) != LineEndFix::None)
        data = InsertCrBeforeBareLf(data, inserted);
    CMimeMessage message;
    message.LoadHeadersOnly(data.constData(), data.size());
    std::list<CMimeBody*> parts;
    message.GetBodyPartList(parts);
    const QByteArray rawCharset = DeclaredCharset(message);
    QStringList names;
    for (const CMimeBody* part : parts) {
        if (part->IsAttachment())
            names.append(AttachmentNameOf(*part, rawCharset));
    }
    return names;
}

QString ImmAttachmentRow(const QString& entry)
{
    qsizetype dashes = 0;
    // Example: "--C:\a\b.pdf" loses its two dashes, and the last backslash then leaves "b.pdf".
    // Without a backslash, lastIndexOf gives -1, so mid(0) keeps the whole path.
    while (dashes < entry.size() && entry[dashes] == u'-')
        ++dashes;
    const QString path = entry.mid(dashes);
    return path.mid(path.lastIndexOf(u'\\') + 1);
}

} // namespace display
