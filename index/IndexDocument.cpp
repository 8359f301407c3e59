#include "index/IndexDocument.h"

#include "index/IndexTerms.h"
#include "index/TextFold.h"

#include <QDateTime>
#include <QTimeZone>
#include <array>

namespace mailindex {

namespace {

constexpr std::string_view kRowMagic = "R1";
constexpr size_t kRowFields = 6;

// Header texts stop at their first zero byte, so a zero byte separates the fields safely.
std::string RowData(const display::EmailRow& row)
{
    QByteArray data(kRowMagic.data(), static_cast<qsizetype>(kRowMagic.size()));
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

// Splits data at its zero bytes into exactly the fields of a row; false for any other count.
bool SplitRow(std::string_view data, std::array<std::string_view, kRowFields>& fields)
{
    for (size_t k = 0; k + 1 < kRowFields; ++k) {
        const size_t end = data.find('\0');
        if (end == std::string_view::npos)
            return false;
        fields[k] = data.substr(0, end);
        data.remove_prefix(end + 1);
    }
    fields[kRowFields - 1] = data;
    return data.find('\0') == std::string_view::npos;
}

QString TextOf(std::string_view field)
{
    return QString::fromUtf8(QByteArrayView(field.data(), static_cast<qsizetype>(field.size())));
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
    document.add_value(IndexTerms::kRowSlot, RowData(email.row));
    // The generator lets go of the document, which another thread may own from here on.
    terms.set_document(Xapian::Document());
    return document;
}

bool ParseRowData(std::string_view data, display::EmailRow& row)
{
    std::array<std::string_view, kRowFields> fields;
    if (!SplitRow(data, fields) || fields[0] != kRowMagic || (fields[5] != "0" && fields[5] != "1"))
        return false;
    row.strTo = TextOf(fields[1]);
    row.strFrom = TextOf(fields[2]);
    row.strSubject = TextOf(fields[3]);
    row.strDate = TextOf(fields[4]);
    row.bHasAttachment = fields[5] == "1";
    return true;
}

} // namespace mailindex
