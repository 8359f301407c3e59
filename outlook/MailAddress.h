#pragma once
#include <QString>
#include <vector>

namespace outlook {

// One mailbox of an address header: its display name (may be empty) and its address.
struct MailAddress {
    QString name;
    QString address;

    // The name, or the address when there is no name.
    QString Shown() const { return name.isEmpty() ? address : name; }
};

// The mailboxes of an address header value such as "A <a@x>, \"B, C\" <b@x>, c@x (Cee), group: d@x;".
// Quoted strings and comments may hold commas; group names are dropped; empty entries are skipped. Runs in
// time linear in the text.
std::vector<MailAddress> ParseAddressList(const QString& text);

} // namespace outlook
