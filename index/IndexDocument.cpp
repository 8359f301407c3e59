#include "index/IndexDocument.h"

#include "index/IndexTerms.h"
#include "index/TextFold.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>

namespace mailindex {

namespace {

constexpr char kRowMagic[] = "R1";
constexpr qsizetype kRowFields = 6;

// Header texts stop at their first zero byte, so a zero byte separates the fields safely.
std::string RowData(const display::EmailRow& row)
{
    QByteArray data(kRowMagic);
    for (const QString* text : {&row.strTo, &row.strFrom, &row.strSubject, &row.strDate}) {
        data += '\0';
        data += text->toUtf8();
    }
    data += '\0';
    data += row.bHasAttachment ? '1' : '0';
    return data.toStdString();
}

void IndexField(Xapian::TermGenerator& terms, const QString& text, const char* prefix)
{
    if (text.isEmpty())
        return;
    const std::string folded = FoldAccents(text).toStdString();
    terms.index_text(folded, 1, prefix);
    terms.increase_termpos();
    terms.index_text(folded);
    terms.increase_termpos();
}

std::string BooleanTerm(const char* prefix, const QByteArray& value)
{
    return prefix + value.left(IndexTerms::kMaxBooleanTerm).toStdString();
}

} // namespace

std::string DateValue(qint64 secondsSinceEpoch)
{
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, QTimeZone::utc())
        .toString(QStringLiteral("yyyyMMddhhmmss"))
        .toStdString();
}

Xapian::Document MakeIndexDocument(const IndexedEmail& email, Xapian::TermGenerator& terms)
{
    Xapian::Document document;
    terms.set_document(document);
    IndexField(terms, email.row.strFrom, IndexTerms::kFrom);
    IndexField(terms, email.row.strTo, IndexTerms::kTo);
    IndexField(terms, email.strCc, IndexTerms::kCc);
    IndexField(terms, email.row.strSubject, IndexTerms::kSubject);
    for (const QString& name : email.attachmentNames)
        IndexField(terms, name, IndexTerms::kAttachment);
    if (!email.strText.isEmpty())
        terms.index_text(FoldAccents(email.strText).toStdString());
    if (email.row.bHasAttachment)
        document.add_boolean_term(IndexTerms::kHasAttachment);
    for (const QString& type : email.attachmentTypes)
        document.add_boolean_term(BooleanTerm(IndexTerms::kType, type.toUtf8()));
    if (!email.messageId.isEmpty())
        document.add_boolean_term(BooleanTerm(IndexTerms::kMessageId, email.messageId));
    if (email.date)
        document.add_value(IndexTerms::kDateSlot, DateValue(*email.date));
    document.set_data(RowData(email.row));
    // The generator lets go of the document, which another thread may own from here on.
    terms.set_document(Xapian::Document());
    return document;
}

bool ParseRowData(const std::string& data, display::EmailRow& row)
{
    const QList<QByteArray> fields = QByteArray::fromStdString(data).split('\0');
    if (fields.size() != kRowFields || fields[0] != kRowMagic || (fields[5] != "0" && fields[5] != "1"))
        return false;
    row.strTo = QString::fromUtf8(fields[1]);
    row.strFrom = QString::fromUtf8(fields[2]);
    row.strSubject = QString::fromUtf8(fields[3]);
    row.strDate = QString::fromUtf8(fields[4]);
    row.bHasAttachment = fields[5] == "1";
    return true;
}

} // namespace mailindex
