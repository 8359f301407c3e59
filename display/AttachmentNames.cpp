#include "display/AttachmentNames.h"

#include "display/HeaderText.h"
#include "display/LineEnds.h"
#include "mime/MimeMessage.h"

#include <list>
#include <utility>

namespace display {

QStringList AttachmentNamesOf(QByteArray data)
{
    bool inserted = false;
    if (LineEndFixOf(data) != LineEndFix::None)
        data = InsertCrBeforeBareLf(data, inserted);
    CMimeMessage message;
    message.LoadHeadersOnly(data.constData(), data.size());
    return AttachmentNamesOfMessage(message);
}

QStringList AttachmentNamesOfMessage(CMimeMessage& message)
{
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
    while (dashes < entry.size() && entry[dashes] == u'-')
        ++dashes;
    const QString path = entry.mid(dashes);
    return path.mid(path.lastIndexOf(u'\\') + 1);
}

} // namespace display
