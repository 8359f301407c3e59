/*
 * Builds the search document of one email from its parsed fields. Each header field and attachment
 * name is folded and indexed twice, once under its field prefix and once without it, so a plain
 * word search finds it as well as a field search; the body text is indexed only without a prefix.
 * Flags, attachment types and the Message-ID become boolean terms, and the date and the list row
 * go into value slots. The caller's term generator is attached for the build and detached before
 * the document is returned.
 */
#include "index/IndexDocument.h"

#include "index/IndexTerms.h"
#include "index/RowValue.h"
#include "index/TextFold.h"

#include <QDateTime>
#include <QTimeZone>

namespace mailindex {

namespace {

// An empty field adds no terms and no position gap. The gap after each pass keeps a phrase from
// matching across the end of one field and the start of the next.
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

// The value is cut before the prefix is added, so a term holds at most the prefix plus 200 bytes,
// e.g. 205 bytes for a type term.
std::string BooleanTerm(const char* prefix, const QByteArray& value)
{
    return prefix + value.left(IndexTerms::kMaxBooleanTerm).toStdString();
}

} // namespace

// A fixed width of 14 digits in UTC makes string order equal time order for four-digit years, e.g.
// 0 gives "19700101000000".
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
    // An email without a date gets no date value at all.
    if (email.date)
        document.add_value(IndexTerms::kDateSlot, DateValue(*email.date));
    document.add_value(IndexTerms::kRowSlot, RowValue(email.row));
    // The generator lets go of the document, which another thread may own from here on.
    terms.set_document(Xapian::Document());
    return document;
}

} // namespace mailindex
