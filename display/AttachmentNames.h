#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

class CMimeMessage;

namespace display {

// The name of every leaf part of an email's bytes that is an attachment (CMimeHeader::IsAttachment, the
// rule the list's attachment mark follows), one entry each: a name may hold a comma, an unnamed one is "".
QStringList AttachmentNamesOf(QByteArray data);
// The same names of an email whose part tree is parsed already.
QStringList AttachmentNamesOfMessage(CMimeMessage& message);

// The attachment row of an .imm "[%ImFilePath%]" entry: leading "-" removed, then the text after its last
// backslash (the marker names a Windows path).
QString ImmAttachmentRow(const QString& entry);

} // namespace display
