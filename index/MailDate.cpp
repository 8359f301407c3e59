/*
 * Parses a free-form Date header into seconds since 1970 UTC. Words splits the text and drops
 * parenthesised comments. ReadWord feeds each word into one shared Parts, which fills the day,
 * month, year, time and zone in whatever order they come, each taken once. Words that fit nothing,
 * such as weekdays, are ignored. ParseMailDate needs a day, a month and a year; it builds the
 * instant as UTC and then subtracts the zone offset.
 */
#include "index/MailDate.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTimeZone>
#include <array>

namespace mailindex {

namespace {

constexpr std::array<QStringView, 12> kMonths{u"jan", u"feb", u"mar", u"apr", u"may", u"jun", u"jul", u"aug",
    u"sep", u"oct", u"nov", u"dec"};

struct NamedZone {
    QStringView name;
    int minutes;
};

// North American zones from RFC 5322 and the named zones broken mailers write.
constexpr std::array<NamedZone, 22> kZones{{
    {u"ut", 0}, {u"utc", 0}, {u"gmt", 0}, {u"z", 0}, {u"edt", -240}, {u"est", -300}, {u"cdt", -300},
    {u"cst", -360}, {u"mdt", -360}, {u"mst", -420}, {u"pdt", -420}, {u"pst", -480}, {u"bst", 60},
    {u"cet", 60}, {u"met", 60}, {u"cest", 120}, {u"mest", 120}, {u"eet", 120}, {u"eest", 180},
    {u"msk", 180}, {u"jst", 540}, {u"wet", 0},
}};

struct Parts {
    int day = 0;
    int month = 0;
    // -1 marks "no year yet", because a year read as "0000" is a real 0.
    int year = -1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int zoneMinutes = 0;
    bool haveTime = false;
    bool haveZone = false;
};

int MonthOf(QStringView word)
{
    // Only the first three letters count, so "March" and "Mar." both give 3, and "Mo" gives
    // nothing.
    if (word.size() < 3)
        return 0;
    for (size_t m = 0; m < kMonths.size(); ++m) {
        if (word.first(3).compare(kMonths[m], Qt::CaseInsensitive) == 0)
            return static_cast<int>(m) + 1;
    }
    return 0;
}

std::optional<int> NamedZoneMinutes(QStringView word)
{
    for (const NamedZone& zone : kZones) {
        if (word.compare(zone.name, Qt::CaseInsensitive) == 0)
            return zone.minutes;
    }
    // Military letters carry no trustworthy offset (RFC 5322 reads them as -0000).
    if (word.size() == 1 && word[0].isLetter() && word[0] != u'j' && word[0] != u'J')
        return 0;
    return std::nullopt;
}

// "+hhmm", "-hhmm", "+hh:mm", "+hh".
bool ReadNumericZone(QStringView word, int& minutes)
{
    if (word.size() < 3 || (word[0] != u'+' && word[0] != u'-'))
        return false;
    QString digits = word.sliced(1).toString();
    digits.remove(u':');
    if (digits.size() == 2)
        digits += QStringLiteral("00");
    bool ok = false;
    const int value = digits.toInt(&ok);
    // "-0800" gives -(8*60) = -480, and "+05:30" gives 330 once the colon is gone. "+05" is padded
    // to "0500". "+123" fails because it stays at three digits. Minutes of 60 or more and hours
    // over 18 are also refused.
    if (!ok || digits.size() != 4 || value % 100 >= 60 || value / 100 > 18)
        return false;
    minutes = (value / 100 * 60 + value % 100) * (word[0] == u'-' ? -1 : 1);
    return true;
}

// "hh:mm" or "hh:mm:ss", with an optional fraction of seconds.
bool ReadTime(QStringView word, Parts& parts)
{
    const QList<QStringView> pieces = word.split(u':');
    if (pieces.size() < 2 || pieces.size() > 3)
        return false;
    int values[3] = {0, 0, 0};
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QStringView piece = pieces[i];
        // A fraction is allowed only on the seconds: "10:00:05.25" reads as 5 seconds.
        if (i == 2 && piece.contains(u'.'))
            piece = piece.first(piece.indexOf(u'.'));
        bool ok = false;
        values[i] = piece.toInt(&ok);
        if (!ok || piece.isEmpty() || piece.size() > 2)
            return false;
    }
    // An hour of 24 is let through and read as midnight of the next day in ParseMailDate; a leap
    // second 60 is kept as 59.
    if (values[0] > 24 || values[1] > 59 || values[2] > 60)
        return false;
    parts.hour = values[0];
    parts.minute = values[1];
    parts.second = values[2] == 60 ? 59 : values[2];
    parts.haveTime = true;
    return true;
}

// "2019-03-05" or "2019/03/05" (ISO order only when the first number has four digits).
bool ReadIsoDate(QStringView word, Parts& parts)
{
    const QList<QStringView> pieces = word.split(word.contains(u'-') ? u'-' : u'/');
    // The four-digit first piece is what tells ISO order apart. Month and day are not
    // range-checked here; the QDate check in ParseMailDate rejects "2019-13-01".
    if (pieces.size() != 3 || pieces[0].size() != 4)
        return false;
    bool ok[3] = {};
    parts.year = pieces[0].toInt(&ok[0]);
    parts.month = pieces[1].toInt(&ok[1]);
    parts.day = pieces[2].toInt(&ok[2]);
    return ok[0] && ok[1] && ok[2];
}

// Two-digit years: 00-49 are 2000-2049, 50-99 are 1950-1999; three-digit years count from 1900.
int FullYear(int year, qsizetype digits)
{
    // "19" gives 2019, "75" gives 1975, and "119" gives 2019.
    if (digits <= 2)
        return year < 50 ? 2000 + year : 1900 + year;
    if (digits == 3)
        return 1900 + year;
    return year;
}

// Splits at white space and commas; comments in parentheses are dropped, "T" between an ISO date and
// its time splits too.
QList<QStringView> Words(QStringView text)
{
    QList<QStringView> words;
    int depth = 0;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const QChar c = i < text.size() ? text[i] : QChar(u' ');
        // "2019-03-05T10:00:00Z" splits into "2019-03-05" and "10:00:00Z": the T ends a
        // ten-character word and is followed by a digit.
        const bool isoT = (c == u'T' || c == u't') && start >= 0 && i - start == 10 && i + 1 < text.size()
            && text[i + 1].isDigit();
        // While depth is above 0, every character is a separator, so "(Pacific Standard Time)"
        // yields no words. The closing sentinel space at i == size flushes the last word.
        const bool separator = c.isSpace() || c == u',' || c == u'(' || c == u')' || depth > 0 || isoT;
        if (separator && start >= 0) {
            words.append(text.sliced(start, i - start));
            start = -1;
        }
        if (c == u'(')
            ++depth;
        else if (c == u')' && depth > 0)
            --depth;
        else if (!separator && start < 0)
            start = i;
    }
    return words;
}

void ReadWord(QStringView word, Parts& parts)
{
    // Only the first word with a colon that starts with a digit is a time. "+01:00" starts with a
    // sign, so it goes on to the zone check.
    if (word.contains(u':') && !parts.haveTime && word[0].isDigit()) {
        // "10:00:00+01:00" (ISO time with its zone attached).
        const qsizetype sign = std::max(word.indexOf(u'+'), word.lastIndexOf(u'-'));
        if (sign > 0 && ReadTime(word.first(sign), parts)) {
            parts.haveZone = ReadNumericZone(word.sliced(sign), parts.zoneMinutes);
            return;
        }
        if (word.endsWith(u'Z') && ReadTime(word.chopped(1), parts)) {
            parts.haveZone = true;
            return;
        }
        ReadTime(word, parts);
        return;
    }
    int zone = 0;
    // A numeric zone counts only after the time and only once, so a stray "+1" before the time is
    // not a zone.
    if (parts.haveTime && !parts.haveZone && ReadNumericZone(word, zone)) {
        parts.zoneMinutes = zone;
        parts.haveZone = true;
        return;
    }
    if (word[0].isLetter()) {
        // The month is taken once; a named zone is taken only after the time. So "EST" before the
        // time is ignored.
        if (const int month = MonthOf(word); month && !parts.month) {
            parts.month = month;
            return;
        }
        if (parts.haveTime && !parts.haveZone) {
            if (const auto named = NamedZoneMinutes(word)) {
                parts.zoneMinutes = *named;
                parts.haveZone = true;
            }
        }
        return;
    }
    if (!word[0].isDigit())
        return;
    if (word.count(u'-') == 2 || word.count(u'/') == 2) {
        if (ReadIsoDate(word, parts) || word.contains(u'/'))
            return; // a numeric day/month order cannot be told apart
        // "5-Mar-2019": the pieces hold no "-" any more
        for (QStringView piece : word.split(u'-'))
            ReadWord(piece, parts);
        return;
    }
    bool ok = false;
    const int number = word.toInt(&ok);
    if (!ok)
        return;
    // A number of at most two digits is the day until a day is set. Once a year has been found, it
    // is the day only if the month is already known. In "Tue, 5 Mar 19", "5" becomes the day and
    // "19" becomes the year 2019.
    if (!parts.day && word.size() <= 2 && number >= 1 && number <= 31 && (parts.year < 0 || parts.month))
        parts.day = number;
    else if (parts.year < 0)
        parts.year = FullYear(number, word.size());
}

} // namespace

std::optional<qint64> ParseMailDate(QStringView text)
{
    Parts parts;
    for (QStringView word : Words(text))
        ReadWord(word, parts);
    if (parts.year < 0 || !parts.month || !parts.day)
        return std::nullopt;
    // QDate refuses dates such as 31 February, so they give nothing.
    const QDate date(parts.year, parts.month, parts.day);
    if (!date.isValid())
        return std::nullopt;
    const QTime time(parts.hour == 24 ? 0 : parts.hour, parts.minute, parts.second);
    const QDateTime utc(date.addDays(parts.hour == 24 ? 1 : 0), time, QTimeZone::utc());
    // "10:00 +0100" becomes 10:00 UTC minus 60*60 seconds, which is 09:00 UTC.
    return utc.toSecsSinceEpoch() - static_cast<qint64>(parts.zoneMinutes) * 60;
}

} // namespace mailindex
