/*
 * Fixed property ids used for the store, folder rows and the named-property map; only ids are
 * given here, and each user chooses the type.
 */
#pragma once
#include <cstdint>

// Property ids only the personal folders file uses: store, folder and table bookkeeping.
namespace outlook::pst::prop {

constexpr std::uint16_t kNameidBucketCount = 0x0001;
constexpr std::uint16_t kNameidStreamGuid = 0x0002;
constexpr std::uint16_t kNameidStreamEntry = 0x0003;
constexpr std::uint16_t kNameidStreamString = 0x0004;
// Bucket properties of the name map start here; WriteStore adds the bucket index to it.
constexpr std::uint16_t kNameidBucketBase = 0x1000;
constexpr std::uint16_t kMessageSize = 0x0E08;
constexpr std::uint16_t kRecordKey = 0x0FF9;
constexpr std::uint16_t kIpmSubtreeEntryId = 0x35E0;
constexpr std::uint16_t kIpmWastebasketEntryId = 0x35E3;
constexpr std::uint16_t kFinderEntryId = 0x35E7;
constexpr std::uint16_t kContentCount = 0x3602;
constexpr std::uint16_t kContentUnreadCount = 0x3603;
constexpr std::uint16_t kSubfolders = 0x360A;
constexpr std::uint16_t kContainerClass = 0x3613;
// Written by WriteStore as an Integer32 zero in the store's property context.
constexpr std::uint16_t kPstPassword = 0x67FF;

} // namespace outlook::pst::prop
