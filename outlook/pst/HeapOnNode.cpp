/*
 * Lays out a heap-on-node in memory as pages and turns them into block-sized byte strings.
 * Allocate appends each item to the last page, opening a new one when the item, its page-map slot
 * and a pad byte would pass kMaxBlockData. AllocateBTree stores a B-tree bottom-up through
 * Allocate. Pages() comes last: it adds each page's header and page map, and writes the root HID
 * and the fill levels, known only then.
 */
#include "outlook/pst/HeapOnNode.h"

#include "outlook/pst/NodeDatabase.h"
#include "outlook/pst/PstBytes.h"

#include <algorithm>

namespace outlook::pst {

std::size_t HeapOnNode::HeaderSize(std::size_t pageIndex)
{
    // Page 0 holds the 12-byte heap header; other pages need just the 2-byte page-map offset, plus
    // 64 bytes of 4-bit fill levels on pages 8, 136, 264 and so on.
    if (pageIndex == 0)
        return 12;
    return pageIndex % 128 == 8 ? 66 : 2; // every 128 pages one carries the fill levels of the next 128
}

std::uint8_t HeapOnNode::FillLevel(std::size_t freeBytes)
{
    // For example, 3000 free bytes give level 1, 20 give level 13, and under 8 give 15.
    static constexpr std::size_t kAtLeast[] = {3584, 2560, 2048, 1792, 1536, 1280, 1024, 768,
                                               512,  256,  128,  64,   32,   16,   8};
    for (std::uint8_t level = 0; level < 15; ++level)
        if (freeBytes >= kAtLeast[level])
            return level;
    return 15;
}

std::uint32_t HeapOnNode::Allocate(std::string_view bytes)
{
    auto fits = [&](const Page& page, std::size_t index) {
        // The extra byte covers the pad Pages() may add for odd data; PageMapSize counts the new
        // offset and the closing one. The 2047 cap keeps the item index within bits 5 to 15.
        std::size_t used = HeaderSize(index) + page.data.size() + bytes.size() + 1;
        return page.offsets.size() < 2047 && used + PageMapSize(page.offsets.size() + 1) <= NodeDatabase::kMaxBlockData;
    };
    if (m_pages.empty() || !fits(m_pages.back(), m_pages.size() - 1))
        m_pages.emplace_back();
    Page& page = m_pages.back();
    page.offsets.push_back(std::uint16_t(HeaderSize(m_pages.size() - 1) + page.data.size()));
    page.data.append(bytes);
    // Page index in the top 16 bits, 1-based item index from bit 5: the third item on page 2 is
    // 0x20060.
    return std::uint32_t((m_pages.size() - 1) << 16) | std::uint32_t(page.offsets.size() << 5);
}

std::uint32_t HeapOnNode::AllocateBTree(std::uint8_t cbKey, std::uint8_t cbEnt, const std::vector<std::string>& records)
{
    std::uint32_t root = 0;
    std::uint8_t levels = 0;
    if (!records.empty()) {
        // Each level: pack records into items, then index the items by their first key.
        std::vector<std::string> level = records;
        std::size_t width = cbKey + cbEnt;
        for (;;) {
            std::size_t perItem = kMaxItem / width;
            std::vector<std::string> upper;
            for (std::size_t i = 0; i < level.size(); i += perItem) {
                std::string item;
                for (std::size_t k = i; k < std::min(level.size(), i + perItem); ++k)
                    item += level[k];
                // An index entry is the first key plus the item's HID. With cbKey and cbEnt 4, 447
                // records fit an item, so 1000 records give 3 leaves under one index item, levels
                // 1.
                std::string index = level[i].substr(0, cbKey);
                PutU32(index, Allocate(item));
                upper.push_back(std::move(index));
            }
            if (upper.size() == 1) {
                // One entry left: its HID, read just past the key, is the root; with no records
                // root and levels stay 0.
                root = std::uint32_t(GetU(upper.front(), cbKey, 4));
                break;
            }
            level = std::move(upper);
            width = cbKey + 4u;
            ++levels;
        }
    }
    std::string header;
    PutU8(header, 0xB5);
    PutU8(header, cbKey);
    PutU8(header, cbEnt);
    PutU8(header, levels);
    PutU32(header, root);
    return Allocate(header);
}

std::vector<std::string> HeapOnNode::Pages() const
{
    std::vector<std::string> out;
    std::vector<std::uint8_t> fill;
    // With no items one empty page is still produced, so out[0] exists for the header.
    for (std::size_t i = 0; i < std::max<std::size_t>(m_pages.size(), 1); ++i) {
        static const Page kEmpty;
        const Page& page = i < m_pages.size() ? m_pages[i] : kEmpty;
        std::string block(HeaderSize(i), '\0');
        block += page.data;
        if (block.size() % 2)
            block.push_back('\0');
        // The first two bytes point at the page map, which follows the even-padded data.
        SetU16(block, 0, std::uint16_t(block.size()));
        PutU16(block, std::uint16_t(page.offsets.size()));
        PutU16(block, 0);
        for (std::uint16_t offset : page.offsets)
            PutU16(block, offset);
        PutU16(block, std::uint16_t(HeaderSize(i) + page.data.size()));
        fill.push_back(FillLevel(NodeDatabase::kMaxBlockData - block.size()));
        out.push_back(std::move(block));
    }
    auto putLevels = [&](std::string& block, std::size_t at, std::size_t first, std::size_t count) {
        for (std::size_t k = 0; k < count && first + k < fill.size(); ++k) {
            // Two levels per byte, the even-numbered page in the low nibble.
            std::uint8_t& b = reinterpret_cast<std::uint8_t&>(block[at + k / 2]);
            b |= std::uint8_t(fill[first + k] << (4 * (k % 2)));
        }
    };
    out[0][2] = char(0xEC);
    out[0][3] = char(m_clientSignature);
    SetU32(out[0], 4, m_root);
    putLevels(out[0], 8, 0, 8);
    for (std::size_t i = 8; i < out.size(); i += 128)
        putLevels(out[i], 2, i, 128);
    return out;
}

} // namespace outlook::pst
