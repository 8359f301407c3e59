#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace display {

// The names of the attachments of the preview file (see AttachmentNamesOf); none when it cannot be read.
QStringList ReadAttachmentNames(const QString& path);
// The name of every leaf part of an email's bytes that is an attachment (CMimeHeader::IsAttachment, the
// rule the list's attachment mark follows), one entry each: a name may hold a comma, an unnamed one is "".
QStringList AttachmentNamesOf(QByteArray data);

// The attachment row of an .imm "[%ImFilePath%]" entry: leading "-" removed, then the text after its last
// backslash (the marker names a Windows path).
QString ImmAttachmentRow(const QString& entry);

} // namespace display
