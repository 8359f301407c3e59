/*
 * Turns the typed search text into a Xapian query. ParseMailQuery first takes out mailbox: terms
 * and folds accents. It then rewrites a single date:X as date:X..X and turns a leading minus into
 * NOT. The rest goes to a QueryParser that maps from:, to:, cc:, subject: and attachment: to term
 * prefixes, has:, type: and id: to boolean prefixes, and date: ranges to the date slot through
 * DateRange. A parse error is kept as text in the result.
 */
#include "index/MailQuery.h"

#include "index/IndexDocument.h"
#include "index/IndexTerms.h"
#include "index/TextFold.h"

#include <QDate>
#include <QRegularExpression>

namespace mailindex {

namespace {

// "yyyy", "yyyy-MM" or "yyyy-MM-dd" as its first and last day; an invalid date gives null dates.
std::pair<QDate, QDate> Period(const std::string& text)
{
    const QString period = QString::fromStdString(text);
    // "2019" gives 2019-01-01..2019-12-31, and "2019-02" gives 2019-02-01..2019-02-28. "2019-13"
    // gives an invalid first day and a null last day.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})(?:-(\\d{1,2})(?:-(\\d{1,2}))?)?$"));
    const QRegularExpressionMatch match = form.match(period);
    if (!match.hasMatch())
        return {};
    const int year = match.captured(1).toInt();
    if (match.captured(2).isEmpty())
        return {QDate(year, 1, 1), QDate(year, 12, 31)};
    const int month = match.captured(2).toInt();
    if (match.captured(3).isEmpty()) {
        const QDate first(year, month, 1);
        return {first, first.isValid() ? first.addMonths(1).addDays(-1) : QDate()};
    }
    const QDate day(year, month, match.captured(3).toInt());
    return {day, day};
}

std::string DayValue(QDate day, bool end)
{
    // A start gets 000000 and an end gets 235959, so both end days are included: 2019-03..2019-03
    // becomes "20190301000000".."20190331235959".
    return day.toString(QStringLiteral("yyyyMMdd")).toStdString() + (end ? "235959" : "000000");
}

// date:A..B over the date value; the ends are days, months or years in UTC, both inclusive.
class DateRange : public Xapian::RangeProcessor {
public:
    DateRange() : Xapian::RangeProcessor(IndexTerms::kDateSlot, "date:") {}

    Xapian::Query operator()(const std::string& begin, const std::string& end) override
    {
        const QDate from = begin.empty() ? QDate() : Period(begin).first;
        const QDate to = end.empty() ? QDate() : Period(end).second;
        // An end that names no valid period makes the whole query invalid. An empty end leaves
        // that side open, so "date:..2019" is a less-or-equal on 20191231235959.
        if ((!begin.empty() && !from.isValid()) || (!end.empty() && !to.isValid()))
            return Xapian::Query(Xapian::Query::OP_INVALID);
        if (begin.empty())
            return Xapian::Query(Xapian::Query::OP_VALUE_LE, IndexTerms::kDateSlot, DayValue(to, true));
        if (end.empty())
            return Xapian::Query(Xapian::Query::OP_VALUE_GE, IndexTerms::kDateSlot, DayValue(from, false));
        return Xapian::Query(Xapian::Query::OP_VALUE_RANGE, IndexTerms::kDateSlot, DayValue(from, false),
            DayValue(to, true));
    }
};

Xapian::QueryParser MakeParser()
{
    Xapian::QueryParser parser;
    parser.set_default_op(Xapian::Query::OP_AND);
    parser.add_prefix("from", IndexTerms::kFrom);
    parser.add_prefix("to", IndexTerms::kTo);
    parser.add_prefix("cc", IndexTerms::kCc);
    parser.add_prefix("subject", IndexTerms::kSubject);
    parser.add_prefix("attachment", IndexTerms::kAttachment);
    parser.add_boolean_prefix("has", IndexTerms::kHas);
    parser.add_boolean_prefix("type", IndexTerms::kType);
    parser.add_boolean_prefix("id", IndexTerms::kMessageId);
    // release() gives the parser ownership of the new DateRange, to be deleted when no longer
    // referenced.
    parser.add_rangeprocessor((new DateRange)->release());
    return parser;
}

constexpr unsigned kParseFlags = Xapian::QueryParser::FLAG_PHRASE | Xapian::QueryParser::FLAG_BOOLEAN
    | Xapian::QueryParser::FLAG_LOVEHATE | Xapian::QueryParser::FLAG_PURE_NOT
    | Xapian::QueryParser::FLAG_CJK_NGRAM;

// Takes the mailbox: terms out of text.
QStringList TakeMailboxes(QString& text)
{
    // The look-behind needs mailbox: at the start or after white space. A quoted name may hold
    // spaces: mailbox:"Old mail" gives Old mail.
    static const QRegularExpression term(QStringLiteral("(?<!\\S)mailbox:(\"[^\"]*\"|\\S+)"));
    QStringList names;
    for (const QRegularExpressionMatch& match : term.globalMatch(text)) {
        QString name = match.captured(1);
        if (name.startsWith(u'"'))
            name = name.sliced(1, name.size() - 2);
        names.append(name);
    }
    text.remove(term);
    return names;
}

// "date:2019-03" stands for the range of that one period.
QString ExpandSingleDates(const QString& text)
{
    // Only a date: word made of digits and dashes alone is rewritten: "date:2019-03" becomes
    // "date:2019-03..2019-03". "date:2019..2020" is left alone because the dot is outside the
    // class.
    static const QRegularExpression single(QStringLiteral("(?<!\\S)date:([0-9-]+)(?!\\S)"));
    QString expanded = text;
    return expanded.replace(single, QStringLiteral("date:\\1..\\1"));
}

// A query of negations alone ("-spam", "NOT spam") excludes from every email.
QString WithPureNegation(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Only a leading "-" is rewritten: "-spam" becomes "NOT spam", which FLAG_PURE_NOT lets the
    // parser accept as every email but those.
    return trimmed.startsWith(u'-') ? QStringLiteral("NOT ") + trimmed.sliced(1) : trimmed;
}

} // namespace

bool MailQuery::WantsMailbox(const QString& fileName) const
{
    if (mailboxes.isEmpty())
        return true;
    for (const QString& name : mailboxes) {
        // The match is a case-insensitive substring, so mailbox:inbox picks "Inbox.mbox" and
        // "old-inbox.mbox" alike.
        if (fileName.contains(name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

MailQuery ParseMailQuery(const QString& text)
{
    MailQuery result;
    QString rest = text;
    result.mailboxes = TakeMailboxes(rest);
    rest = WithPureNegation(ExpandSingleDates(FoldAccents(rest)));
    if (rest.isEmpty()) {
        // With nothing left, an empty Query matches nothing, unless mailbox: names were given;
        // then every email of those mailboxes matches.
        result.query = result.mailboxes.isEmpty() ? Xapian::Query() : Xapian::Query::MatchAll;
        return result;
    }
    try {
        Xapian::QueryParser parser = MakeParser();
        // toStdString gives UTF-8, which is what the parser reads.
        result.query = parser.parse_query(rest.toStdString(), kParseFlags);
    } catch (const Xapian::Error& error) {
        result.error = QString::fromStdString(error.get_msg());
    }
    return result;
}

} // namespace mailindex
