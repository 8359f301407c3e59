#include "export/ExportEmailBytes.h"

#include <new>

namespace exports {

namespace {

constexpr QByteArrayView kFromLine("From ");

// True when the file holds LF "From " at offset: the separator of an LF or CR LF mailbox.
bool LfSeparatorAt(const CFile& file, uint64_t offset)
{
    char head[6] = {};
    return file.ReadAt(offset, head, sizeof head) == sizeof head && QByteArrayView(head, sizeof head) == "\nFrom ";
}

// Enough of a slice's start to hold its separator line.
constexpr qsizetype kSeparatorHead = qsizetype(64) << 10;

// Where a separator line that reaches the end of the head read ends: after its first line break at or past
// from (the head's last byte).
uint64_t SeparatorEnd(const display::MailRange& slice, uint64_t from)
{
    const int64_t lf = slice.IndexOf("\n", from);
    const int64_t cr = slice.IndexOf("\r", from);
    if (lf < 0 && cr < 0)
        return slice.Size();
    if (cr < 0 || (lf >= 0 && lf < cr))
        return uint64_t(lf) + 1;
    char next = 0;
    return uint64_t(cr) + (slice.Read(uint64_t(cr) + 1, &next, 1) == 1 && next == '\n' ? 2 : 1);
}

} // namespace

QByteArrayView WithoutMboxSeparator(QByteArrayView slice)
{
    QByteArrayView rest = slice;
    if (!rest.isEmpty() && (rest.front() == '\n' || rest.front() == '\r') && rest.sliced(1).startsWith(kFromLine))
        rest = rest.sliced(1);
    if (!rest.startsWith(kFromLine))
        return slice;
    const qsizetype end = [&] {
        for (qsizetype i = 0; i < rest.size(); ++i) {
            if (rest[i] == '\n')
                return i + 1;
            if (rest[i] == '\r')
                return i + 1 < rest.size() && rest[i + 1] == '\n' ? i + 2 : i + 1;
        }
        return rest.size();
    }();
    return rest.sliced(end);
}

bool ReadExportEmail(const ScannedFileEntry& entry, int64_t index, QByteArray& bytes, QByteArray* separator)
{
    bytes.clear();
    display::MailRange range;
    if (!ExportEmailRange(entry, index, range, separator))
        return false;
    try {
        bytes = range.Slice(0, static_cast<qsizetype>(range.Size()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool ExportEmailRange(const ScannedFileEntry& entry, int64_t index, display::MailRange& range, QByteArray* separator)
{
    if (separator)
        separator->clear();
    const MboxFileScanner& scanner = *entry.pScanner;
    if (index < 0 || index + 1 >= static_cast<int64_t>(scanner.m_offsets.size()))
        return false;
    const uint64_t end = scanner.m_offsets[index + 1];
    const display::MailRange slice(scanner, scanner.m_offsets[index], end);
    if (entry.bIsImm) {
        range = slice;
        return true;
    }
    const QByteArray head = slice.Slice(0, kSeparatorHead);
    auto skipped = static_cast<uint64_t>(WithoutMboxSeparator(head).data() - head.constData());
    if (skipped == uint64_t(head.size()) && skipped < slice.Size() && skipped > 0)
        skipped = SeparatorEnd(slice, skipped - 1);
    uint64_t to = slice.Size();
    // With CR LF line ends the scanner splits at the LF, so the CR before the next separator ends this slice.
    char last = 0;
    if (to > skipped && slice.Read(to - 1, &last, 1) == 1 && last == '\r' && LfSeparatorAt(scanner, end))
        --to;
    if (separator)
        *separator = slice.Slice(0, static_cast<qsizetype>(skipped));
    range = slice.Sub(skipped, to);
    return true;
}

} // namespace exports
