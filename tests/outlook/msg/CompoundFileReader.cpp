/*
 * Reads a version-3 compound file held in memory and records each inconsistency as text in
 * Problems(). It stops early only where going on would read nonsense. Read checks the header,
 * builds the FAT from the header's slots and reads the directory and the mini FAT through Chain.
 * Walk then descends the directory tree from the root's child, fills the path map and checks
 * sibling order, colours and stream chain lengths. Chain counts each sector it visits in a use
 * table shared by all chains, so a sector claimed twice and an allocated sector left unclaimed
 * both show up. Stream, ClassId, InMiniStream and Paths only read what Read built.
 */
#include "tests/outlook/msg/CompoundFileReader.h"

#include <QStringList>

namespace {

constexpr std::uint32_t kEnd = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
// kFree and kNone share one value: the first marks an unused FAT slot, the second a missing
// directory link.
constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr int kSector = 512;
constexpr int kMiniSector = 64;

std::uint32_t U32(const QByteArray& b, qsizetype at)
{
    // Reads past either end give kNone instead of touching memory outside the buffer, so a
    // truncated file fails the checks that follow.
    if (at < 0 || at + 4 > b.size())
        return kNone;
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    // Little-endian; the top byte is widened to unsigned before the 24-bit shift so the shift
    // cannot overflow a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

std::uint16_t U16(const QByteArray& b, qsizetype at)
{
    // Reads four bytes and keeps the low two, so a field in the last two or three bytes of the
    // buffer reads as 0xFFFF.
    return static_cast<std::uint16_t>(U32(b, at) & 0xFFFF);
}

// Directory order: shorter names first, then by upper-case code units.
int CompareNames(const QString& a, const QString& b)
{
    // Example: "B" sorts before "AA" because it is shorter; names of equal length compare
    // case-insensitively.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return QString::compare(a.toUpper(), b.toUpper());
}

} // namespace

CompoundFileReader::CompoundFileReader(QByteArray file) : m_file(std::move(file))
{
    Read();
}

void CompoundFileReader::Read()
{
    if (!m_file.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        return Problem(QStringLiteral("no signature"));
    // Any mismatch ends reading, since every offset computed later assumes these sizes.
    if (U16(m_file, 0x18) != 0x3E || U16(m_file, 0x1A) != 3 || U16(m_file, 0x1C) != 0xFFFE
        || U16(m_file, 0x1E) != 9 || U16(m_file, 0x20) != 6 || U32(m_file, 0x38) != 4096)
        return Problem(QStringLiteral("not a version 3 header with 512-byte sectors and a 4096-byte cutoff"));
    // A ragged size is only noted. The integer division below drops the partial tail: 512 + 1100
    // bytes gives 2 sectors.
    if ((m_file.size() - kSector) % kSector != 0)
        Problem(QStringLiteral("file size not a whole number of sectors"));
    const qsizetype sectors = (m_file.size() - kSector) / kSector;
    // One counter per sector; FAT sectors are counted here and chain sectors in Chain.
    m_sectorUse.assign(sectors, 0);
    // The allocation table from the header's 109 slots (these files need no DIFAT sectors).
    const std::uint32_t fatSectors = U32(m_file, 0x2C);
    if (U32(m_file, 0x44) != kEnd || U32(m_file, 0x48) != 0)
        Problem(QStringLiteral("DIFAT sectors where none are needed"));
    // Only the header's 109 slots are read; the DIFAT check above reports a file that would need
    // more.
    for (std::uint32_t i = 0; i < fatSectors && i < 109; ++i) {
        const std::uint32_t s = U32(m_file, 0x4C + 4 * i);
        if (s >= sectors)
            return Problem(QStringLiteral("FAT sector out of the file"));
        ++m_sectorUse[s];
        for (int j = 0; j < kSector / 4; ++j)
            m_fat.push_back(U32(m_file, kSector + qsizetype(s) * kSector + 4 * j));
    }
    // A separate pass, because a FAT sector may be marked in a FAT sector that comes later in the
    // list.
    for (std::uint32_t i = 0; i < fatSectors && i < 109; ++i) {
        const std::uint32_t s = U32(m_file, 0x4C + 4 * i);
        if (s >= m_fat.size() || m_fat[s] != kFatSector)
            Problem(QStringLiteral("FAT sector %1 not marked as one").arg(s));
    }
    const QByteArray dir = ReadChain(Chain(U32(m_file, 0x30), m_fat, "directory"), kSector, m_file, kSector);
    // Each directory entry takes 128 bytes; a partial entry at the end is skipped.
    for (qsizetype at = 0; at + 128 <= dir.size(); at += 128) {
        Entry e;
        const int nameBytes = U16(dir, at + 64);
        e.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(dir.constData() + at),
            std::max(0, std::min(nameBytes, 64) / 2 - 1));
        e.type = static_cast<unsigned char>(dir[at + 66]);
        e.colour = static_cast<unsigned char>(dir[at + 67]);
        e.left = U32(dir, at + 68);
        e.right = U32(dir, at + 72);
        e.child = U32(dir, at + 76);
        e.classId = dir.mid(at + 80, 16);
        e.start = U32(dir, at + 116);
        // The size is assembled from two 32-bit halves.
        e.size = U32(dir, at + 120) | (std::uint64_t(U32(dir, at + 124)) << 32);
        m_dir.push_back(e);
    }
    // Entry 0 must be the root storage, type 5; without it there is no tree to walk.
    if (m_dir.empty() || m_dir[0].type != 5)
        return Problem(QStringLiteral("no root entry"));
    const std::uint32_t miniFatStart = U32(m_file, 0x3C);
    if (miniFatStart != kEnd) {
        const QByteArray miniFat = ReadChain(Chain(miniFatStart, m_fat, "mini FAT"), kSector, m_file, kSector);
        for (qsizetype at = 0; at + 4 <= miniFat.size(); at += 4)
            m_miniFat.push_back(U32(miniFat, at));
    }
    // The mini stream is the root's chain cut to the root's size; m_miniUse gets one counter per
    // whole 64-byte mini sector.
    m_miniStream = ReadChain(Chain(m_dir[0].start, m_fat, "mini stream"), kSector, m_file, kSector)
                       .left(static_cast<qsizetype>(m_dir[0].size));
    m_miniUse.assign(m_miniStream.size() / kMiniSector, 0);
    m_seen.assign(m_dir.size(), 0);
    // Starts at the root's child with an empty parent, so top-level paths have no prefix and the
    // root itself never enters m_entries.
    Walk(m_dir[0].child, QString());
    for (qsizetype s = 0; s < sectors; ++s) {
        // A sector that no chain touched but that the FAT does not mark free is reported. Sectors
        // beyond the FAT's length are skipped.
        if (m_sectorUse[s] == 0 && m_fat.size() > size_t(s) && m_fat[s] != kFree)
            Problem(QStringLiteral("sector %1 allocated but in no chain").arg(s));
    }
}

std::vector<std::uint32_t> CompoundFileReader::Chain(std::uint32_t start, const std::vector<std::uint32_t>& table,
    const char* what)
{
    // The counter is picked by address: only m_fat itself counts against file sectors, and any
    // other table counts against mini sectors.
    std::vector<int>& use = &table == &m_fat ? m_sectorUse : m_miniUse;
    std::vector<std::uint32_t> chain;
    // Only kEnd ends the loop normally. kFree and any other out-of-range value stop it through the
    // bound check, and loops stop through the use count.
    for (std::uint32_t s = start; s != kEnd; s = table[s]) {
        if (s >= table.size() || s >= use.size()) {
            Problem(QStringLiteral("%1 chain leaves its table at %2").arg(QLatin1String(what)).arg(s));
            break;
        }
        // The post-increment both records this use and detects a second one, which also ends a
        // chain that loops back on itself.
        if (use[s]++ > 0) {
            Problem(QStringLiteral("%1 chain reuses sector %2").arg(QLatin1String(what)).arg(s));
            break;
        }
        chain.push_back(s);
    }
    return chain;
}

QByteArray CompoundFileReader::ReadChain(const std::vector<std::uint32_t>& chain, int sectorSize,
    const QByteArray& from, qsizetype base) const
{
    QByteArray out;
    for (const std::uint32_t s : chain)
        out += from.mid(base + qsizetype(s) * sectorSize, sectorSize);
    return out;
}

void CompoundFileReader::Walk(std::uint32_t id, const QString& parent)
{
    if (id == kNone)
        return;
    // m_seen stops a directory link from visiting an entry twice, which would otherwise recurse
    // forever.
    if (id >= m_dir.size() || m_seen[id]++ > 0)
        return Problem(QStringLiteral("directory link out of range or looping"));
    const Entry& e = m_dir[id];
    for (const std::uint32_t side : {e.left, e.right}) {
        if (side == kNone)
            continue;
        if (side >= m_dir.size())
            return Problem(QStringLiteral("sibling out of range"));
        // Colour 0 is taken as red.
        if (e.colour == 0 && m_dir[side].colour == 0)
            Problem(QStringLiteral("red entry %1 with a red child").arg(e.name));
        const int order = CompareNames(m_dir[side].name, e.name);
        // A left sibling must compare lower and a right sibling higher.
        if ((side == e.left) != (order < 0))
            Problem(QStringLiteral("siblings %1 and %2 out of order").arg(e.name, m_dir[side].name));
    }
    // Siblings are walked before this entry is recorded and share its parent path.
    Walk(e.left, parent);
    Walk(e.right, parent);
    const QString path = parent.isEmpty() ? e.name : parent + u'/' + e.name;
    m_entries[path] = id;
    if (e.type == 1) {
        Walk(e.child, path);
    } else if (e.type == 2 && e.size > 0) {
        const bool mini = e.size < 4096;
        const auto chain = Chain(e.start, mini ? m_miniFat : m_fat, "stream");
        // Example: a 5000-byte stream in regular sectors needs (5000 + 511) / 512 = 10 sectors,
        // and a 6-byte mini stream needs 1.
        if (qsizetype(chain.size()) != qsizetype((e.size + (mini ? kMiniSector : kSector) - 1) / (mini ? kMiniSector : kSector)))
            Problem(QStringLiteral("stream %1 has a chain of the wrong length").arg(path));
    }
}

QByteArray CompoundFileReader::Stream(const QString& path) const
{
    const auto found = m_entries.find(path);
    if (found == m_entries.end())
        return QByteArray();
    const Entry& e = m_dir[found->second];
    const bool mini = e.size < 4096;
    std::vector<std::uint32_t> chain;
    const auto& table = mini ? m_miniFat : m_fat;
    // Unlike Chain, this neither counts nor reports. The chain.size() bound ends any loop after at
    // most table.size() steps.
    for (std::uint32_t s = e.start; s != kEnd && s < table.size() && chain.size() < table.size(); s = table[s])
        chain.push_back(s);
    const QByteArray bytes = mini ? ReadChain(chain, kMiniSector, m_miniStream, 0)
                                  : ReadChain(chain, kSector, m_file, kSector);
    // The whole sectors read are trimmed to the declared size.
    return bytes.left(static_cast<qsizetype>(e.size));
}

QByteArray CompoundFileReader::ClassId(const QString& path) const
{
    // An empty path means the root, which m_entries never holds.
    if (path.isEmpty())
        return m_dir.empty() ? QByteArray() : m_dir[0].classId;
    const auto found = m_entries.find(path);
    return found == m_entries.end() ? QByteArray() : m_dir[found->second].classId;
}

bool CompoundFileReader::InMiniStream(const QString& path) const
{
    const auto found = m_entries.find(path);
    return found != m_entries.end() && m_dir[found->second].size < 4096;
}

std::vector<QString> CompoundFileReader::Paths() const
{
    std::vector<QString> paths;
    // std::map keeps the paths sorted by QString ordering, so the result comes out in that order.
    for (const auto& [path, id] : m_entries)
        paths.push_back(path);
    return paths;
}
