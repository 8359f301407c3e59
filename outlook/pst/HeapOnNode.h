#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace outlook::pst {

// A heap-on-node: small items addressed by HIDs, laid out in pages of one block each. Built in memory and
// handed to the node database as its pages.
class HeapOnNode {
public:
    static constexpr std::size_t kMaxItem = 3580;

    explicit HeapOnNode(std::uint8_t clientSignature) : m_clientSignature(clientSignature) {}

    // HID of a new item of at most kMaxItem bytes.
    std::uint32_t Allocate(std::string_view bytes);
    void SetRoot(std::uint32_t hid) { m_root = hid; }
    // A B-tree-on-heap over records sorted by key, each cbKey + cbEnt bytes; the HID of its header.
    std::uint32_t AllocateBTree(std::uint8_t cbKey, std::uint8_t cbEnt, const std::vector<std::string>& records);
    std::vector<std::string> Pages() const;

private:
    struct Page {
        std::string data;
        std::vector<std::uint16_t> offsets; // start of each item within data
    };
    static std::size_t HeaderSize(std::size_t pageIndex);
    static std::size_t PageMapSize(std::size_t items) { return 4 + 2 * (items + 1); }
    static std::uint8_t FillLevel(std::size_t freeBytes);

    std::uint8_t m_clientSignature;
    std::uint32_t m_root = 0;
    std::vector<Page> m_pages;
};

} // namespace outlook::pst
