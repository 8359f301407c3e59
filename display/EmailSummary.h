#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

class CMimeMessage;

// The four header texts and the attachment mark of one email.
struct EmailSummary {
    QString strTo;
    QString strFrom;
    QString strSubject;
    QString strDate;
    bool bHasAttachment = false;
};

namespace display {

// Reads the summary of one email's raw bytes. An email without CR LF line ends is normalised first and
// buffer is replaced by the normalised copy. For an .imm email the mark comes from its collected
// "[%ImFilePath%]" markers, for an mbox email from its parts' name and filename parameters.
EmailSummary ReadEmailSummary(QByteArray& buffer, bool bIsImm, const QStringList& immAttachments);

// The same summary of an mbox email, parsed from a CR LF copy of its header lines and its parts' header
// lines only (made in scratch, which callers reuse), so its contents are neither copied nor searched twice.
EmailSummary ReadMboxEmailSummary(QByteArrayView raw, QByteArray& scratch);

// The summary of an email whose part tree is parsed already (an EmailOutline's).
EmailSummary SummaryOfMessage(CMimeMessage& message, bool bIsImm, const QStringList& immAttachments);

// The summary of an .imm email: its "[%ImFilePath%]" markers are appended to markers, and a To, From or
// Subject that the parser misses is taken from the raw header-like lines. buffer is normalised as above.
EmailSummary ReadImmEmailSummary(QByteArray& buffer, QStringList& markers);
// Of an .imm email: a To, From or Subject the parser missed, from the email's raw header-like lines.
void TakeMissingRawFields(EmailSummary& summary, QByteArrayView email);

} // namespace display
