/*
 * Checks the structure of a .pst file that has been read whole into memory, and collects readable
 * problem strings. Run first checks the header fields and CRCs. It then walks the node and block
 * B-trees from the root pages the header names, recording leaf entries into m_nodes and m_blocks.
 * Only after both walks does it check each recorded block, the node references and the allocation
 * maps. Page and CheckBlock mark each 64-byte slot they cover in m_used, and CheckMaps compares
 * those marks with the map bits, so it has to run last. At most 50 problems are kept.
 */
#include "PstChecker.h"

#include "outlook/pst/PstBytes.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <set>

using outlook::pst::GetU;
using outlook::pst::PstCrc;
using outlook::pst::PstSignature;

namespace {

// Offset of the first allocation-map page; further maps follow every kAMapRange bytes from here.
constexpr std::uint64_t kFirstAMap = 0x4400;
// Bytes one allocation map covers: 496 bytes of bits, 8 bits each, one bit per 64-byte slot, so
// 253,952 bytes.
constexpr std::uint64_t kAMapRange = 496 * 8 * 64;

class Checker {
public:
    // An unreadable path gives an empty file, which Run reports as too short. m_used holds one
    // flag per 64-byte slot, plus one so that a partial last slot has room.
    explicit Checker(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        m_file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        m_used.assign(m_file.size() / 64 + 1, false);
    }

    std::vector<std::string> Run()
    {
        // The header and the start of the first map area must be present before any offset below
        // is read: 0x4400 + 1024 = 18432 bytes.
        if (m_file.size() < kFirstAMap + 1024)
            return {"file too short"};
        std::string_view h(m_file);
        Expect(h.substr(0, 4) == "!BDN", "header magic");
        // Two header CRCs are checked: 471 bytes from offset 8 stored at offset 4, and 516 bytes
        // from offset 8 stored at offset 524.
        Expect(GetU(h, 4, 4) == PstCrc(h.substr(8, 471)), "header partial CRC");
        Expect(GetU(h, 524, 4) == PstCrc(h.substr(8, 516)), "header full CRC");
        Expect(GetU(h, 10, 2) == 23, "Unicode version");
        Expect(std::uint8_t(h[513]) == 1, "permute encoding");
        Expect(GetU(h, 184, 8) == m_file.size(), "ibFileEof is the file size");
        std::uint64_t lastAMap = GetU(h, 192, 8);
        std::uint64_t amapFree = GetU(h, 200, 8);
        Expect(std::uint8_t(h[248]) == 2, "allocation maps marked valid");
        std::uint64_t lastKey = 0;
        bool any = false;
        // The node tree (page type 0x81) is walked first, then the block tree (0x80). lastKey and
        // any are reset in between, so key order is checked per tree. Level -1 marks the root,
        // whose level and first key are not compared.
        WalkTree(GetU(h, 216, 8), GetU(h, 224, 8), 0x81, -1, 0, lastKey, any, true);
        lastKey = 0;
        any = false;
        WalkTree(GetU(h, 232, 8), GetU(h, 240, 8), 0x80, -1, 0, lastKey, any, false);
        // Blocks are checked only after both walks, because an internal block's children are
        // looked up in the complete m_blocks.
        for (const auto& [bid, block] : m_blocks)
            CheckBlock(bid, block.ib, block.cb);
        for (const auto& [nid, node] : m_nodes) {
            Expect(!node.first || m_blocks.count(node.first), "node " + Hex(nid) + " data block exists");
            Expect(!node.second || m_blocks.count(node.second), "node " + Hex(nid) + " subnode block exists");
        }
        CheckMaps(lastAMap, amapFree);
        return m_problems;
    }

private:
    // Leaf entry of the block tree: the block's file offset and its data byte count, without the
    // 16-byte trailer.
    struct Block {
        std::uint64_t ib;
        std::uint16_t cb;
    };

    static std::string Hex(std::uint64_t v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(v));
        return text;
    }

    // Only the first 50 failures are kept, so a badly broken file does not flood the report.
    void Expect(bool ok, const std::string& what)
    {
        if (!ok && m_problems.size() < 50)
            m_problems.push_back(what);
    }

    // Marks each whole 64-byte slot from ib up to ib+size and flags any slot already marked; slots
    // past m_used are ignored. For example, a 512-byte page at 0x4600 marks slots 0x118 through
    // 0x11F.
    void Occupy(std::uint64_t ib, std::uint64_t size, const std::string& what)
    {
        for (std::uint64_t slot = ib / 64; slot < (ib + size) / 64 && slot < m_used.size(); ++slot) {
            Expect(!m_used[slot], what + " overlaps something else at " + Hex(slot * 64));
            m_used[slot] = true;
        }
    }

    // Checks the 16-byte trailer of a 512-byte page. The type byte sits at 496 and again at 497,
    // the signature at 498 (zero when unsigned), the CRC of the first 496 bytes at 500, and the
    // bid at 504. The function returns false only when the page is outside the file or off a
    // 512-byte boundary, so callers stop before reading it.
    bool Page(std::uint64_t ib, std::uint8_t ptype, std::uint64_t bid, bool signed_)
    {
        if (ib % 512 || ib + 512 > m_file.size()) {
            Expect(false, "page at " + Hex(ib) + " inside the file and aligned");
            return false;
        }
        std::string_view p = std::string_view(m_file).substr(ib, 512);
        std::string where = " of page " + Hex(ib);
        Expect(std::uint8_t(p[496]) == ptype && std::uint8_t(p[497]) == ptype, "page type" + where);
        Expect(GetU(p, 498, 2) == (signed_ ? PstSignature(ib, bid) : 0), "signature" + where);
        Expect(GetU(p, 500, 4) == PstCrc(p.substr(0, 496)), "CRC" + where);
        Expect(GetU(p, 504, 8) == bid, "bid" + where);
        Occupy(ib, 512, "page" + where);
        return true;
    }

    // Walks one B-tree recursively. level is the level this page must have, and firstKey is the
    // key its parent entry gave it. lastKey and any carry across all leaves, so keys must ascend
    // over the whole tree, not just within one page.
    void WalkTree(std::uint64_t bid, std::uint64_t ib, std::uint8_t ptype, int level, std::uint64_t firstKey,
                  std::uint64_t& lastKey, bool& any, bool nodes)
    {
        if (!Page(ib, ptype, bid, true))
            return;
        std::string_view p = std::string_view(m_file).substr(ib, 512);
        const unsigned cEnt = std::uint8_t(p[488]), cbEnt = std::uint8_t(p[490]), cLevel = std::uint8_t(p[491]);
        Expect(level < 0 || int(cLevel) == level, "B-tree levels step down by one at " + Hex(ib));
        // Intermediate entries are 24 bytes: key, child bid and child offset. Leaf entries are 32
        // bytes in the node tree and 24 in the block tree. The maximum count at byte 489 must
        // equal 488 / width, which is 20 for 24-byte entries and 15 for 32-byte ones.
        const unsigned want = cLevel ? 24 : (nodes ? 32 : 24);
        Expect(cbEnt == want && cEnt * cbEnt <= 488 && std::uint8_t(p[489]) == 488 / want, "entry sizes at " + Hex(ib));
        // With a wrong entry size the reads would run past the 488-byte entry area, so the walk
        // stops here.
        if (cbEnt != want || cEnt * cbEnt > 488)
            return;
        for (unsigned i = 0; i < cEnt; ++i) {
            std::string_view e = p.substr(i * cbEnt, cbEnt);
            std::uint64_t key = GetU(e, 0, 8);
            if (i == 0 && level >= 0)
                Expect(key == firstKey, "first key of a child page matches its parent at " + Hex(ib));
            if (cLevel) {
                // The child must sit exactly one level lower and start with this entry's key.
                WalkTree(GetU(e, 8, 8), GetU(e, 16, 8), ptype, int(cLevel) - 1, key, lastKey, any, nodes);
                continue;
            }
            Expect(!any || key > lastKey, "keys in ascending order at " + Hex(ib));
            lastKey = key;
            any = true;
            if (nodes)
                m_nodes[key] = {GetU(e, 8, 8), GetU(e, 16, 8)};
            else
                m_blocks[key] = {GetU(e, 8, 8), std::uint16_t(GetU(e, 16, 2))};
        }
    }

    void CheckBlock(std::uint64_t bid, std::uint64_t ib, std::uint16_t cb)
    {
        // Block plus its 16-byte trailer, rounded up to 64: cb = 100 gives (100 + 16 + 63) / 64 *
        // 64 = 128, with the trailer at 112.
        const std::uint64_t size = (cb + 16 + 63) / 64 * 64;
        std::string where = " of block " + Hex(bid);
        // 8176 is the largest cb accepted; together with the trailer it fills 8192 bytes.
        if (ib % 64 || ib + size > m_file.size() || cb > 8176) {
            Expect(false, "place and size" + where);
            return;
        }
        std::string_view b = std::string_view(m_file).substr(ib, size);
        std::string_view trailer = b.substr(size - 16);
        Expect(GetU(trailer, 0, 2) == cb, "cb" + where);
        Expect(GetU(trailer, 2, 2) == PstSignature(ib, bid), "signature" + where);
        Expect(GetU(trailer, 4, 4) == PstCrc(b.substr(0, cb)), "CRC" + where);
        Expect(GetU(trailer, 8, 8) == bid, "bid" + where);
        Occupy(ib, size, "block" + where);
        // Only bids with the 2 bit set are parsed as internal blocks, and only when their 8-byte
        // header fits.
        if (!(bid & 2) || cb < 8)
            return;
        // Internal blocks: XBLOCK/XXBLOCK (type 1) and SLBLOCK/SIBLOCK (type 2) refer only to known blocks.
        const unsigned type = std::uint8_t(b[0]), level = std::uint8_t(b[1]), count = unsigned(GetU(b, 2, 2));
        // Entry width is 8 bytes (one bid) for type 1, 16 for type 2 at a non-zero level, and 24
        // otherwise. Entries start after the 8-byte header.
        const unsigned width = type == 1 ? 8 : (level ? 16 : 24);
        Expect((type == 1 || type == 2) && 8 + count * width <= cb, "internal block layout" + where);
        if ((type != 1 && type != 2) || 8 + count * width > cb)
            return;
        std::uint64_t total = 0;
        for (unsigned i = 0; i < count; ++i) {
            std::string_view e = b.substr(8 + i * width, width);
            if (type == 1) {
                auto child = m_blocks.find(GetU(e, 0, 8));
                Expect(child != m_blocks.end(), "XBLOCK child exists" + where);
                // Children of a level-1 XBLOCK add their cb. Deeper children add the total stored
                // at their own offset 4.
                if (child != m_blocks.end())
                    total += level == 1 ? child->second.cb : TotalOf(child->first);
            } else {
                // Every field after an entry's first 8 bytes is a bid that must be zero or a known
                // block.
                for (unsigned k = 8; k < width; k += 8)
                    Expect(!GetU(e, k, 8) || m_blocks.count(GetU(e, k, 8)), "subnode block exists" + where);
            }
        }
        // The summed child sizes must equal the total stored at offset 4 of this block.
        if (type == 1)
            Expect(total == GetU(b, 4, 4), "XBLOCK total size" + where);
    }

    // at() throws for an unknown bid, so callers pass only bids already found in m_blocks.
    std::uint64_t TotalOf(std::uint64_t bid) const
    {
        const Block& x = m_blocks.at(bid);
        return GetU(std::string_view(m_file).substr(x.ib, 8), 4, 4);
    }

    // Each full range from kFirstAMap begins with a map page of type 0x84, and every eighth range
    // also has a type 0x83 page right after it. These pages are occupied first. Then each map's
    // 496*8 bits are compared with m_used, most significant bit first, with bit n standing for the
    // slot at at + n*64.
    void CheckMaps(std::uint64_t lastAMap, std::uint64_t amapFree)
    {
        std::uint64_t free = 0;
        std::uint64_t range = kFirstAMap;
        for (; range + kAMapRange <= m_file.size(); range += kAMapRange) {
            if (!Page(range, 0x84, range, false))
                return;
            // Ranges 0, 8, 16 and so on carry the extra page; the range at kFirstAMap + 8 *
            // kAMapRange has index 8.
            if (((range - kFirstAMap) / kAMapRange) % 8 == 0)
                Page(range + 512, 0x83, range + 512, false);
        }
        // After the loop, range is one step past the last full map, so the map before it must be
        // the one the header names.
        Expect(range - kAMapRange == lastAMap, "ibAMapLast is the last allocation map");
        Expect(range == m_file.size(), "the file ends where an allocation map range ends");
        for (std::uint64_t at = kFirstAMap; at + kAMapRange <= m_file.size(); at += kAMapRange) {
            std::string_view bits = std::string_view(m_file).substr(at, 496);
            for (std::uint64_t slot = 0; slot < 496 * 8; ++slot) {
                const bool set = (std::uint8_t(bits[slot / 8]) >> (7 - slot % 8)) & 1;
                const bool used = m_used[(at / 64) + slot];
                Expect(set == used, "allocation bit of " + Hex(at + slot * 64) + (used ? " (in use) is clear" : " (free) is set"));
                // Each clear bit adds 64 free bytes to the sum that is compared with the header's
                // free count.
                free += set ? 0 : 64;
            }
        }
        Expect(free == amapFree, "cbAMapFree matches the free bits");
    }

    std::string m_file;
    std::vector<bool> m_used;
    std::map<std::uint64_t, Block> m_blocks;
    // Node-tree leaves by nid: data bid and subnode bid, where zero means none.
    std::map<std::uint64_t, std::pair<std::uint64_t, std::uint64_t>> m_nodes;
    std::vector<std::string> m_problems;
};

} // namespace

// A fresh Checker is made per call, so no state carries over between files.
std::vector<std::string> CheckPstStructure(const std::string& path) { return Checker(path).Run(); }
