#pragma once
#include <QString>
#include <QStringList>
#include <xapian.h>

namespace mailindex {

// A search as the user typed it: words (all must match), "phrases", OR, NOT and -word, from:, to:, cc:,
// subject:, attachment:NAME, has:attachment, date:A..B (days, months or years, either end open) and
// date:X for one period, mailbox:NAME. Accents and case are ignored; CJK text is matched by n-grams.
struct MailQuery {
    Xapian::Query query;      // what each mailbox's index is asked
    QStringList mailboxes;    // the mailbox: names; empty: every mailbox
    QString error;            // not empty: the text does not parse

    bool IsValid() const { return error.isEmpty(); }
    // True when a mailbox's file name is one the query asks for.
    bool WantsMailbox(const QString& fileName) const;
};

MailQuery ParseMailQuery(const QString& text);

} // namespace mailindex
