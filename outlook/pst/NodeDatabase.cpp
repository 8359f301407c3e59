/*
 * Writes a Unicode personal folders file front to back through one descriptor. WriteBlock and
 * WritePage take space from Allocate, which hands out offsets in 248 KiB ranges and has CloseRange
 * write a range's allocation map once the range is full; Put gathers contiguous bytes and Flush
 * sends them with pwrite. Every block leaves an entry in m_blocks and every AddNode one in
 * m_nodes. Finish must come last: it writes both B-trees from those entries, closes the final
 * range, writes the header at offset 0 and closes the file, returning false after any failed
 * write.
 */
#include "outlook/pst/NodeDatabase.h"

#include "outlook/pst/PstBytes.h"

#include <algorithm>
#include <unistd.h>

namespace outlook::pst {
namespace {

constexpr std::uint64_t kPage = 512;
constexpr std::uint64_t kFirstAMap = 0x4400;
// 496 map bytes × 8 bits × 64 bytes = 253952 bytes, which is 248 KiB.
constexpr std::uint64_t kAMapRange = 496 * 8 * 64; // bytes one allocation map page covers
// Entries fitting after an internal block's 8-byte header: 1021 XBLOCK bids, 340 SLBLOCK rows of
// 24 bytes, 510 SIBLOCK rows of 16 bytes.
constexpr std::size_t kXEntries = (NodeDatabase::kMaxBlockData - 8) / 8;
constexpr std::size_t kSlEntries = (NodeDatabase::kMaxBlockData - 8) / 24;
constexpr std::size_t kSiEntries = (NodeDatabase::kMaxBlockData - 8) / 16;
constexpr std::uint8_t kPtypeBbt = 0x80, kPtypeNbt = 0x81, kPtypePMap = 0x83, kPtypeAMap = 0x84;

std::uint64_t AlignUp(std::uint64_t v, std::uint64_t a) { return (v + a - 1) / a * a; }

// The pages an allocation range starts with: its AMap, and every eighth range a PMap after it.
std::uint64_t Reserved(std::uint64_t rangeStart)
{
    // Ranges 0, 8, 16 and so on reserve 1024 bytes for AMap and PMap, the others 512; the first
    // data thus starts at 0x4800.
    return ((rangeStart - kFirstAMap) / kAMapRange) % 8 == 0 ? 2 * kPage : kPage;
}

} // namespace

NodeDatabase::~NodeDatabase()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool NodeDatabase::Create(int fd)
{
    m_fd = fd;
    m_rangeStart = kFirstAMap;
    m_next = kFirstAMap + Reserved(kFirstAMap);
    m_bufferAt = m_next;
    // Node id indices per type start at 0x400; AddNode raises them past every index used.
    std::fill(std::begin(m_nextNidIndex), std::end(m_nextNidIndex), 0x400u);
    // The descriptor is kept even when negative, so Ok() and Finish() report the failure.
    return m_fd >= 0;
}

void NodeDatabase::Flush()
{
    std::size_t done = 0;
    // Once a write fails nothing more is written, but m_bufferAt still moves past the buffer so
    // later offsets stay consistent.
    while (!m_failed && done < m_buffer.size()) {
        ssize_t n = ::pwrite(m_fd, m_buffer.data() + done, m_buffer.size() - done, off_t(m_bufferAt + done));
        if (n <= 0)
            m_failed = true;
        else
            done += std::size_t(n);
    }
    m_bufferAt += m_buffer.size();
    m_buffer.clear();
}

void NodeDatabase::Put(std::uint64_t ib, std::string_view bytes)
{
    // Bytes that follow the buffered ones join them; a jump elsewhere first writes out what is
    // buffered.
    if (ib != m_bufferAt + m_buffer.size()) {
        Flush();
        m_bufferAt = ib;
    }
    m_buffer.append(bytes);
    if (m_buffer.size() >= (1u << 20))
        Flush();
}

std::uint64_t NodeDatabase::Allocate(std::uint64_t size, std::uint64_t align)
{
    std::uint64_t at = AlignUp(m_next, align);
    // An allocation that would cross the range end moves to the next range: the unused tail
    // becomes a gap, the range's maps are written, and the new range's reserved pages are skipped.
    if (at + size > m_rangeStart + kAMapRange) {
        m_gaps.emplace_back(m_next, m_rangeStart + kAMapRange);
        // m_next goes to the range end first so CloseRange marks the whole range used and lets the
        // gap free the tail.
        m_next = m_rangeStart + kAMapRange;
        CloseRange();
        m_rangeStart += kAMapRange;
        m_next = m_rangeStart + Reserved(m_rangeStart);
        at = AlignUp(m_next, align);
    }
    // Alignment padding is recorded as free too: from 0x4840 with align 512 the page starts at
    // 0x4A00 and 0x4840 to 0x4A00 is a gap.
    if (at > m_next)
        m_gaps.emplace_back(m_next, at);
    m_next = at + size;
    return at;
}

// Writes the allocation map of the current range: a bit per 64 bytes, most significant bit first, set for
// everything below the write position except the alignment gaps.
void NodeDatabase::CloseRange()
{
    std::string page(496, '\0');
    auto mark = [&](std::uint64_t from, std::uint64_t to, bool used) {
        for (std::uint64_t ib = from; ib < to; ib += 64) {
            std::uint64_t slot = (ib - m_rangeStart) / 64;
            if (used)
                page[slot / 8] = char(std::uint8_t(page[slot / 8]) | (0x80 >> (slot % 8)));
            else
                page[slot / 8] = char(std::uint8_t(page[slot / 8]) & ~(0x80 >> (slot % 8)));
        }
    };
    // In Finish the range is only partly filled, so the set bits stop at m_next; the range's own
    // map pages lie below m_next and are marked used.
    std::uint64_t used = std::min(m_next, m_rangeStart + kAMapRange);
    mark(m_rangeStart, used, true);
    std::uint64_t free = m_rangeStart + kAMapRange - used;
    for (const auto& [from, to] : m_gaps) {
        mark(from, to, false);
        free += to - from;
    }
    m_gaps.clear();
    m_amapFree += free;
    Flush();
    WritePage(m_rangeStart, page, kPtypeAMap, m_rangeStart, false);
    if (Reserved(m_rangeStart) == 2 * kPage) {
        std::string pmap(496, char(0xFF)); // page maps are no longer consulted: all pages marked used
        WritePage(m_rangeStart + kPage, pmap, kPtypePMap, m_rangeStart + kPage, false);
    }
    Flush();
}

void NodeDatabase::WritePage(std::uint64_t ib, std::string& page, std::uint8_t ptype, std::uint64_t bid, bool signed_)
{
    // The 496-byte body gets a 16-byte trailer of type twice, signature or 0, the body's CRC and
    // the bid: 512 bytes in all.
    page.resize(496, '\0');
    std::uint32_t crc = PstCrc(page);
    PutU8(page, ptype);
    PutU8(page, ptype);
    PutU16(page, signed_ ? PstSignature(ib, bid) : 0);
    PutU32(page, crc);
    PutU64(page, bid);
    Put(ib, page);
}

std::uint64_t NodeDatabase::WriteBlock(std::string payload, bool internal)
{
    // Block ids step by 4 from 4 and internal blocks carry the 2 bit, so the first data block is 4
    // and an internal block written next is 10.
    std::uint64_t bid = m_nextBid | (internal ? 2 : 0);
    m_nextBid += 4;
    // cb is the size before encoding and padding; only data blocks are permute-encoded.
    std::uint16_t cb = std::uint16_t(payload.size());
    if (!internal)
        PermuteEncode(payload);
    // A 100-byte payload plus the 16-byte trailer takes 128 bytes, with 12 zero bytes between
    // them; the CRC covers only the 100.
    std::uint64_t size = AlignUp(payload.size() + 16, 64);
    std::uint64_t ib = Allocate(size, 64);
    std::uint32_t crc = PstCrc(payload);
    payload.resize(size - 16, '\0');
    PutU16(payload, cb);
    PutU16(payload, PstSignature(ib, bid));
    PutU32(payload, crc);
    PutU64(payload, bid);
    Put(ib, payload);
    m_blocks.push_back({bid, ib, cb});
    return bid;
}

// Data blocks of these sizes under XBLOCKs, and those under an XXBLOCK when one XBLOCK cannot hold them.
std::uint64_t NodeDatabase::WriteXTree(std::vector<std::uint64_t> bids, std::vector<std::uint64_t> sizes)
{
    // One block needs no XBLOCK and its bid is returned as is. Level 1 puts up to 1021 bids in
    // each XBLOCK, level 2 up to 1021 XBLOCKs in each XXBLOCK; a third level fails. Blocks of
    // 8176, 8176 and 3648 bytes sit under one XBLOCK with count 3 and total 20000.
    for (std::uint8_t level = 1; bids.size() > 1; ++level) {
        if (level > 2) {
            m_failed = true; // beyond what an XXBLOCK can hold
            return 0;
        }
        std::vector<std::uint64_t> upperBids, upperSizes;
        for (std::size_t i = 0; i < bids.size(); i += kXEntries) {
            const std::size_t n = std::min(kXEntries, bids.size() - i);
            std::uint64_t covered = 0;
            for (std::size_t k = 0; k < n; ++k)
                covered += sizes[i + k];
            std::string x;
            PutU8(x, 0x01);
            PutU8(x, level);
            PutU16(x, std::uint16_t(n));
            PutU32(x, std::uint32_t(covered));
            for (std::size_t k = 0; k < n; ++k)
                PutU64(x, bids[i + k]);
            upperBids.push_back(WriteBlock(std::move(x), true));
            upperSizes.push_back(covered);
        }
        bids = std::move(upperBids);
        sizes = std::move(upperSizes);
    }
    return bids.empty() ? 0 : bids.front();
}

std::uint64_t NodeDatabase::WriteData(std::string_view bytes)
{
    if (bytes.size() > 0xFFFFFFFFu)
        m_failed = true; // a node's size is a 32-bit count
    std::vector<std::uint64_t> bids, sizes;
    for (std::size_t at = 0; at < bytes.size(); at += kMaxBlockData) {
        bids.push_back(WriteBlock(std::string(bytes.substr(at, kMaxBlockData)), false));
        sizes.push_back(std::min(kMaxBlockData, bytes.size() - at));
    }
    return WriteXTree(std::move(bids), std::move(sizes));
}

std::uint64_t NodeDatabase::WriteData(const StreamedBytes& streamed)
{
    if (streamed.size > 0xFFFFFFFFu)
        m_failed = true; // a node's size is a 32-bit count
    std::vector<std::uint64_t> bids, sizes;
    std::string block;
    const auto flush = [&] {
        sizes.push_back(block.size());
        bids.push_back(WriteBlock(std::move(block), false));
        block.clear();
    };
    std::uint64_t total = 0;
    // The callback stops the read once more bytes than declared arrive; blocks filled so far are
    // still written and linked.
    const bool read = streamed.read([&](std::string_view piece) {
        total += piece.size();
        while (!piece.empty()) {
            const std::size_t n = std::min(piece.size(), kMaxBlockData - block.size());
            block.append(piece.substr(0, n));
            piece.remove_prefix(n);
            if (block.size() == kMaxBlockData)
                flush();
        }
        return total <= streamed.size;
    });
    if (!block.empty())
        flush();
    if (!read || total != streamed.size)
        m_failed = true; // the size stored beside it would not match
    return WriteXTree(std::move(bids), std::move(sizes));
}

std::uint64_t NodeDatabase::WritePieces(const std::vector<std::string>& pieces)
{
    std::vector<std::uint64_t> bids, sizes;
    for (const std::string& piece : pieces) {
        // Each piece becomes one block as given, so it must be at most kMaxBlockData bytes, which
        // the heap's page fitting keeps to.
        bids.push_back(WriteBlock(piece, false));
        sizes.push_back(piece.size());
    }
    return WriteXTree(std::move(bids), std::move(sizes));
}

std::uint64_t NodeDatabase::WriteSubnodes(std::vector<SubnodeEntry> entries)
{
    if (entries.empty())
        return 0;
    // Sorting by nid lets each leaf be indexed by its first nid, so the tree can be searched by
    // nid.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.nid < b.nid; });
    std::vector<std::pair<std::uint32_t, std::uint64_t>> leaves;
    // Up to 340 entries per SLBLOCK; a single leaf is returned as the root, more are gathered
    // under one SIBLOCK of at most 510.
    for (std::size_t i = 0; i < entries.size(); i += kSlEntries) {
        std::size_t n = std::min(kSlEntries, entries.size() - i);
        std::string sl;
        PutU8(sl, 0x02);
        PutU8(sl, 0);
        PutU16(sl, std::uint16_t(n));
        PutU32(sl, 0);
        for (std::size_t k = 0; k < n; ++k) {
            PutU64(sl, entries[i + k].nid);
            PutU64(sl, entries[i + k].bidData);
            PutU64(sl, entries[i + k].bidSub);
        }
        leaves.emplace_back(entries[i].nid, WriteBlock(std::move(sl), true));
    }
    if (leaves.size() == 1)
        return leaves.front().second;
    if (leaves.size() > kSiEntries)
        m_failed = true;
    std::string si;
    PutU8(si, 0x02);
    PutU8(si, 1);
    PutU16(si, std::uint16_t(leaves.size()));
    PutU32(si, 0);
    for (const auto& [nid, bid] : leaves) {
        PutU64(si, nid);
        PutU64(si, bid);
    }
    return WriteBlock(std::move(si), true);
}

void NodeDatabase::AddNode(std::uint32_t nid, std::uint64_t bidData, std::uint64_t bidSub, std::uint32_t nidParent)
{
    m_nodes.push_back({nid, bidData, bidSub, nidParent});
    // The low 5 bits of a nid are its type, the rest its index: nid 0x8022 is type 2, index 0x401,
    // so type 2's next index becomes at least 0x402.
    std::uint32_t& next = m_nextNidIndex[nid & 0x1F];
    next = std::max(next, (nid >> 5) + 1);
}

template <typename Leaf>
NodeDatabase::PageRef NodeDatabase::WriteBTree(std::vector<Leaf> leaves, std::uint8_t ptype, std::size_t leafSize,
                                               std::size_t perLeaf)
{
    std::vector<PageRef> level;
    auto writePage = [&](std::string& entries, std::size_t count, std::size_t cbEnt, std::size_t max,
                         std::uint8_t cLevel, std::uint64_t key) {
        // Each page holds 488 bytes of entries, then count, maximum count, entry size, level and 4
        // zero bytes, before WritePage's trailer.
        entries.resize(488, '\0');
        PutU8(entries, std::uint8_t(count));
        PutU8(entries, std::uint8_t(max));
        PutU8(entries, std::uint8_t(cbEnt));
        PutU8(entries, cLevel);
        PutU32(entries, 0);
        // B-tree pages are 512-aligned and take ids from their own counter, apart from block ids.
        std::uint64_t ib = Allocate(kPage, kPage);
        std::uint64_t bid = m_nextPageBid;
        m_nextPageBid += 4;
        WritePage(ib, entries, ptype, bid, true);
        level.push_back({key, bid, ib});
    };
    // The i == 0 test writes one empty leaf page when there are no entries, so every tree has a
    // root.
    for (std::size_t i = 0; i < leaves.size() || i == 0; i += perLeaf) {
        std::size_t n = std::min(perLeaf, leaves.size() - i);
        std::string entries;
        for (std::size_t k = 0; k < n; ++k)
            leaves[i + k].Append(entries);
        writePage(entries, n, leafSize, 488 / leafSize, 0, n ? leaves[i].Key() : 0);
    }
    // Branch entries are key, bid and offset, 24 bytes each, so 20 fit a page; with 15 NBT entries
    // per leaf, 40 nodes give 3 leaves under one level-1 branch.
    constexpr std::size_t kPerBranch = 488 / 24;
    for (std::uint8_t cLevel = 1; level.size() > 1; ++cLevel) {
        std::vector<PageRef> children = std::move(level);
        level.clear();
        for (std::size_t i = 0; i < children.size(); i += kPerBranch) {
            std::size_t n = std::min(kPerBranch, children.size() - i);
            std::string entries;
            for (std::size_t k = 0; k < n; ++k) {
                PutU64(entries, children[i + k].key);
                PutU64(entries, children[i + k].bid);
                PutU64(entries, children[i + k].ib);
            }
            writePage(entries, n, 24, kPerBranch, cLevel, children[i].key);
        }
    }
    return level.front();
}

namespace {

struct BbtLeaf {
    std::uint64_t bid, ib;
    std::uint16_t cb;
    std::uint64_t Key() const { return bid; }
    void Append(std::string& out) const
    {
        PutU64(out, bid);
        PutU64(out, ib);
        PutU16(out, cb);
        PutU16(out, 2); // referenced by the tree and by the one node that owns it
        PutU32(out, 0);
    }
};

struct NbtLeaf {
    std::uint32_t nid;
    std::uint64_t bidData, bidSub;
    std::uint32_t nidParent;
    std::uint64_t Key() const { return nid; }
    void Append(std::string& out) const
    {
        PutU64(out, nid);
        PutU64(out, bidData);
        PutU64(out, bidSub);
        PutU32(out, nidParent);
        PutU32(out, 0);
    }
};

} // namespace

bool NodeDatabase::Finish()
{
    if (m_fd < 0)
        return false;
    std::vector<NbtLeaf> nodes;
    nodes.reserve(m_nodes.size());
    for (const NodeRef& n : m_nodes)
        nodes.push_back({n.nid, n.bidData, n.bidSub, n.nidParent});
    std::sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) { return a.nid < b.nid; });
    PageRef nbt = WriteBTree(std::move(nodes), kPtypeNbt, 32, 488 / 32);
    // The block tree's own pages are pages, not blocks, so the list is complete before it is written.
    std::vector<BbtLeaf> blocks;
    blocks.reserve(m_blocks.size());
    for (const BlockRef& b : m_blocks)
        blocks.push_back({b.bid, b.ib, b.cb});
    std::sort(blocks.begin(), blocks.end(), [](const auto& a, const auto& b) { return a.bid < b.bid; });
    PageRef bbt = WriteBTree(std::move(blocks), kPtypeBbt, 24, 488 / 24);
    // The file ends at the end of the current range, full or not; ftruncate below sets that
    // length.
    std::uint64_t eof = m_rangeStart + kAMapRange;
    CloseRange();
    WriteHeader(nbt, bbt, eof);
    Flush();
    if (!m_failed && ::ftruncate(m_fd, off_t(eof)) != 0)
        m_failed = true;
    if (::close(m_fd) != 0)
        m_failed = true;
    // Reset so the destructor does not close the descriptor a second time.
    m_fd = -1;
    return !m_failed;
}

void NodeDatabase::WriteHeader(const PageRef& nbt, const PageRef& bbt, std::uint64_t eof)
{
    std::string h;
    h.append("!BDN", 4);
    PutU32(h, 0); // partial CRC, set below
    h.append("SM", 2);
    PutU16(h, 23); // Unicode file
    PutU16(h, 19);
    PutU8(h, 1);
    PutU8(h, 1);
    PutU32(h, 0);
    PutU32(h, 0);
    PutU64(h, 0);
    PutU64(h, m_nextPageBid);
    PutU32(h, 1);
    for (std::uint32_t next : m_nextNidIndex)
        PutU32(h, next);
    PutU64(h, 0);
    // ROOT
    PutU32(h, 0);
    PutU64(h, eof);
    PutU64(h, m_rangeStart);
    PutU64(h, m_amapFree);
    PutU64(h, 0);
    PutU64(h, nbt.bid);
    PutU64(h, nbt.ib);
    PutU64(h, bbt.bid);
    PutU64(h, bbt.ib);
    PutU8(h, 2); // the allocation maps are valid
    PutU8(h, 0);
    PutU16(h, 0);
    PutU32(h, 0);
    h.append(256, char(0xFF)); // free maps and free page maps are not kept
    PutU8(h, 0x80);
    PutU8(h, 1); // permute encoding
    PutU16(h, 0);
    PutU64(h, m_nextBid);
    PutU32(h, 0); // full CRC, set below
    h.append(36, '\0');
    // The partial CRC at offset 4 covers bytes 8 to 478 and the full CRC at offset 524 covers
    // bytes 8 to 523, so both are set once every field is in place.
    SetU32(h, 4, PstCrc(std::string_view(h).substr(8, 471)));
    SetU32(h, 524, PstCrc(std::string_view(h).substr(8, 516)));
    Flush();
    Put(0, h);
}

} // namespace outlook::pst
