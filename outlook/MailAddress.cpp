/*
 * Turns an address header value into mailboxes in one pass: ParseAddressList walks the text with
 * flags for quoted strings, angle brackets and a comment nesting depth, gathering characters into
 * phrase, angle and comment buffers. At each comma, semicolon or the end of the text, ParseEntry
 * picks the address and name from those buffers and the buffers are reset.
 */
#include "outlook/MailAddress.h"

namespace outlook {

namespace {

// Splits one entry ("Name <addr>", "addr (Name)" or "addr") into a mailbox.
MailAddress ParseEntry(const QString& phrase, const QString& angle, const QString& comment, bool hadAngle)
{
    MailAddress m;
    if (hadAngle) {
        m.address = angle.trimmed();
        m.name = phrase.simplified();
    } else {
        m.address = phrase.trimmed();
        m.name = comment.simplified();
    }
    // Strips one pair of single quotes around the name, so "'Bob'" becomes "Bob"; the size check
    // keeps a lone quote from being sliced.
    if (m.name.size() >= 2 && m.name.startsWith(u'\'') && m.name.endsWith(u'\''))
        m.name = m.name.mid(1, m.name.size() - 2).trimmed();
    return m;
}

} // namespace

std::vector<MailAddress> ParseAddressList(const QString& text)
{
    std::vector<MailAddress> out;
    QString phrase, angle, comment;
    bool inQuote = false, inAngle = false, hadAngle = false;
    int commentDepth = 0;
    const auto flush = [&] {
        MailAddress m = ParseEntry(phrase, angle, comment, hadAngle);
        // Entries with neither address nor name, such as the gap in "a@x,,b@x" or after a group's
        // closing semicolon, are dropped.
        if (!m.address.isEmpty() || !m.name.isEmpty())
            out.push_back(std::move(m));
        phrase.clear();
        angle.clear();
        comment.clear();
        hadAngle = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuote) {
            if (c == u'\\' && i + 1 < text.size())
                phrase += text[++i];
            else if (c == u'"')
                inQuote = false;
            else
                phrase += c;
        } else if (commentDepth > 0) {
            if (c == u'(')
                ++commentDepth;
            else if (c == u')')
                --commentDepth;
            // The opening parenthesis is consumed at depth one and the final one is not appended,
            // so "(a (b))" yields the comment "a (b)".
            if (commentDepth > 0)
                comment += c;
        } else if (inAngle) {
            if (c == u'>')
                inAngle = false;
            else
                angle += c;
        } else if (c == u'"') {
            inQuote = true;
        } else if (c == u'(') {
            commentDepth = 1;
        } else if (c == u'<') {
            inAngle = true;
            hadAngle = true;
            // A second angle address in one entry replaces the first.
            angle.clear();
        } else if (c == u':' && !hadAngle) {
            phrase.clear(); // a group's name
        } else if (c == u',' || c == u';') {
            flush();
        } else {
            phrase += c;
        }
    }
    // The last entry usually has no separator after it.
    flush();
    return out;
}

} // namespace outlook
