/*
 * Writes and reads the snapshot format, all integers little-endian. The file holds a uint32 record
 * count, then per record a uint32 path length, that many UTF-16 units, two flag bytes, a uint64
 * offset count and the offsets. WriteSnapshot builds each record in memory with RecordBytes and
 * streams it through a QSaveFile, cancelling on any short write. SnapshotReader tracks the bytes
 * left in m_remaining and the records left in m_recordsLeft. Every read goes through ReadExact,
 * and once a read fails the reader stays Damaged.
 */
#include "persist/SnapshotFile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

namespace persist {

namespace {

// Bytes that follow the path in each record; used both to reserve space and to reject a path
// length the rest of the file cannot hold.
constexpr uint64_t kFixedRecordTail = 1 + 1 + 8; // the two flags and the offset count

// Writes the value in little-endian order on any host, e.g. uint32 5 becomes the bytes 05 00 00
// 00.
template <class T> void AppendInteger(QByteArray& out, T value)
{
    const T little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

QByteArray RecordBytes(const ScannedFileEntry& entry)
{
    // An entry without a scanner is stored with zero offsets.
    static const MessageOffsetTable kNoOffsets;
    const MessageOffsetTable& offsets = entry.pScanner ? entry.pScanner->m_offsets : kNoOffsets;
    QByteArray out;
    // E.g. a 10-unit path with 3 offsets reserves 4 + 20 + 10 + 24 = 58 bytes.
    out.reserve(qsizetype(4 + 2 * entry.strPath.size() + kFixedRecordTail + 8 * offsets.size()));
    AppendInteger(out, uint32_t(entry.strPath.size()));
    for (const QChar unit : entry.strPath)
        AppendInteger(out, char16_t(unit.unicode()));
    out.append(char(entry.bIsImm ? 1 : 0));
    out.append(char(entry.bHasAttachments ? 1 : 0));
    AppendInteger(out, uint64_t(offsets.size()));
    for (const uint64_t offset : offsets)
        AppendInteger(out, offset);
    return out;
}

} // namespace

bool WriteSnapshot(const QString& path, const std::vector<ScannedFileEntry>& entries)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray count;
    AppendInteger(count, uint32_t(entries.size()));
    // After one short write, later records are still built, but the && stops them from being
    // written.
    bool written = file.write(count) == count.size();
    for (const ScannedFileEntry& entry : entries) {
        const QByteArray record = RecordBytes(entry);
        written = written && file.write(record) == record.size();
    }
    if (!written) {
        // The temporary file is discarded, so an existing snapshot at path stays as it was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool SnapshotReader::Open(const QString& path)
{
    // A pipe or device would block the open or never end; only a regular file can be a snapshot.
    if (!QFileInfo(path).isFile())
        return false;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    // A negative size counts as 0, so the count read below fails and the file is marked damaged.
    m_remaining = uint64_t(qMax<qint64>(m_file.size(), 0));
    // A file too short for the count still opens; the first Next then returns Damaged.
    m_damaged = !ReadInteger(m_recordsLeft);
    return true;
}

SnapshotReader::Status SnapshotReader::Next(SnapshotRecord& record)
{
    if (m_damaged)
        return Status::Damaged;
    // The header count decides where the file ends; any bytes after the last record are ignored.
    if (m_recordsLeft == 0)
        return Status::End;
    uint8_t flags[2];
    // The || stops at the first failing part; a damaged record leaves record partly filled and
    // does not decrement the count.
    m_damaged = !ReadPath(record.strPath) || !ReadExact(flags, 2) || !ReadOffsets(record.offsets);
    if (m_damaged)
        return Status::Damaged;
    record.bIsImm = flags[0] != 0;
    record.bHasAttachments = flags[1] != 0;
    --m_recordsLeft;
    return Status::Record;
}

bool SnapshotReader::ReadExact(void* buffer, uint64_t size)
{
    // Checking size against m_remaining first keeps a huge claimed length away from read; a short
    // read also counts as failure.
    if (size > m_remaining || m_file.read(static_cast<char*>(buffer), qint64(size)) != qint64(size))
        return false;
    m_remaining -= size;
    return true;
}

template <class T> bool SnapshotReader::ReadInteger(T& value)
{
    T little;
    if (!ReadExact(&little, sizeof little))
        return false;
    value = qFromLittleEndian(little);
    return true;
}

// The path ends at its first zero unit, as a zero-terminated buffer would end it.
bool SnapshotReader::ReadPath(QString& path)
{
    uint32_t length = 0;
    // The path must also leave room for the fixed tail, and widening to uint64 keeps length * 2
    // from overflowing; e.g. with 100 bytes left, length 46 needs 92 + 10 = 102 and is refused.
    if (!ReadInteger(length) || uint64_t(length) * 2 + kFixedRecordTail > m_remaining)
        return false;
    std::vector<char16_t> units(length);
    if (!ReadExact(units.data(), uint64_t(length) * 2))
        return false;
    for (char16_t& unit : units)
        unit = qFromLittleEndian(unit);
    path = QString::fromUtf16(units.data(), qsizetype(length));
    // E.g. the units A, 0, B give the path "A".
    path.truncate(path.indexOf(QChar(0)) < 0 ? path.size() : path.indexOf(QChar(0)));
    return true;
}

bool SnapshotReader::ReadOffsets(MessageOffsetTable& offsets)
{
    uint64_t count = 0;
    // Dividing m_remaining by 8, instead of multiplying count by 8, means a huge count cannot
    // overflow before resize allocates.
    if (!ReadInteger(count) || count > m_remaining / 8)
        return false;
    offsets.resize(count);
    if (!ReadExact(offsets.data(), count * 8))
        return false;
    for (uint64_t& offset : offsets)
        offset = qFromLittleEndian(offset);
    return true;
}

} // namespace persist
