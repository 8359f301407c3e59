#pragma once
#include <QByteArray>
#include <QString>

namespace display {

// One attachment of an email: the name its row shows and its decoded bytes.
struct EmailAttachment {
    QString strName;
    QByteArray content;
    bool bFound = true; // false for an .imm attachment whose file is missing beside the container
};

} // namespace display
