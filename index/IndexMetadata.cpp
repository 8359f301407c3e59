/*
 * Keeps an index's description of its mailbox as database metadata, every number stored as decimal
 * text. Reading refuses an index of another format, one written for another path, one with any
 * missing or malformed number, and one whose documents disagree with its count. MailboxStamp
 * supplies the file's size and modification time now, for callers to compare with what was stored.
 */
#include "index/IndexMetadata.h"

#include <QDateTime>
#include <QFileInfo>

namespace mailindex {

namespace {

constexpr char kFormatKey[] = "orlanda.format";
// 2: the rows of .imm emails are the list's own; 3: the row is a value. An index of another format is
// built again.
constexpr char kFormat[] = "orlanda-mailbox-index 3";

// Text that does not parse as a whole number, such as "12x", and any negative value such as "-1",
// give nullopt.
std::optional<qint64> ReadNumber(const Xapian::Database& db, const char* key)
{
    bool ok = false;
    const qint64 value = QByteArray::fromStdString(db.get_metadata(key)).toLongLong(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

std::string Number(qint64 value)
{
    return QByteArray::number(value).toStdString();
}

} // namespace

std::optional<IndexMetadata> ReadIndexMetadata(const Xapian::Database& db, const QString& path)
{
    // The format is checked first, so an index of format 2 is refused before any other key is
    // read.
    if (db.get_metadata(kFormatKey) != kFormat)
        return std::nullopt;
    IndexMetadata metadata;
    metadata.path = QString::fromStdString(db.get_metadata("orlanda.path"));
    const auto size = ReadNumber(db, "orlanda.size");
    const auto mtime = ReadNumber(db, "orlanda.mtime");
    const auto count = ReadNumber(db, "orlanda.count");
    const auto bytes = ReadNumber(db, "orlanda.bytes");
    // The stored path must equal the mailbox's absolute path. For the count check below, a count
    // of 5 needs exactly 5 documents with the last docid 5, that is docids 1 to 5 without gaps,
    // and a count of 0 needs an empty database.
    if (metadata.path != QFileInfo(path).absoluteFilePath() || !size || !mtime || !count || !bytes)
        return std::nullopt;
    // Every email has its document and nothing else is stored.
    if (static_cast<qint64>(db.get_doccount()) != *count || (*count > 0 && db.get_lastdocid() != *count))
        return std::nullopt;
    metadata.size = *size;
    metadata.mtimeMs = *mtime;
    metadata.count = *count;
    metadata.bytes = *bytes;
    // The digest is returned as stored, empty or not; callers treat an empty one as an incomplete
    // index.
    metadata.digest = QByteArray::fromStdString(db.get_metadata("orlanda.digest"));
    return metadata;
}

// Only sets the keys; they take effect with the caller's next commit. The format key is written
// each time, so every commit carries it.
void WriteIndexMetadata(Xapian::WritableDatabase& db, const IndexMetadata& metadata)
{
    db.set_metadata(kFormatKey, kFormat);
    db.set_metadata("orlanda.path", metadata.path.toStdString());
    db.set_metadata("orlanda.size", Number(metadata.size));
    db.set_metadata("orlanda.mtime", Number(metadata.mtimeMs));
    db.set_metadata("orlanda.count", Number(metadata.count));
    db.set_metadata("orlanda.bytes", Number(metadata.bytes));
    db.set_metadata("orlanda.digest", metadata.digest.toStdString());
}

// count, bytes and digest stay zero or empty for the caller to fill in.
IndexMetadata MailboxStamp(const QString& path)
{
    const QFileInfo info(path);
    IndexMetadata stamp;
    stamp.path = info.absoluteFilePath();
    stamp.size = info.size();
    stamp.mtimeMs = info.lastModified().toMSecsSinceEpoch();
    return stamp;
}

} // namespace mailindex
