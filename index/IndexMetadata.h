#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <xapian.h>

namespace mailindex {

// What an index says about the mailbox it was built from. An index is trusted only when every key is
// there and well-formed, and it names the mailbox it is opened for.
struct IndexMetadata {
    QString path;          // the mailbox's absolute path
    qint64 size = 0;       // the mailbox's size and modification time when the index was last completed
    qint64 mtimeMs = 0;
    qint64 count = 0;      // emails indexed: documents 1..count are emails 0..count-1
    qint64 bytes = 0;      // the mailbox bytes they occupy
    QByteArray digest;     // SHA-1 of those bytes (hex), empty while the index is incomplete
};

std::optional<IndexMetadata> ReadIndexMetadata(const Xapian::Database& db, const QString& path);
void WriteIndexMetadata(Xapian::WritableDatabase& db, const IndexMetadata& metadata);

// The size and modification time of the mailbox now, in the metadata's terms.
IndexMetadata MailboxStamp(const QString& path);

} // namespace mailindex
