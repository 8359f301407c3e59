#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

namespace display {

// One attachment of an email: the name its row shows and its decoded bytes.
struct EmailAttachment {
    QString strName;
    QByteArray content;
};

// The attachments of an email's bytes (separator removed), in the order of the preview's attachment rows.
// Empty when there are none or the decoded contents do not fit in memory.
std::vector<EmailAttachment> AttachmentsOf(QByteArray data);

} // namespace display
