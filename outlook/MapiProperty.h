#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace outlook {

// Property types as both Outlook file formats store them.
enum class PropType : std::uint16_t {
    Integer16 = 0x0002,
    Integer32 = 0x0003,
    Boolean = 0x000B,
    Object = 0x000D,
    Integer64 = 0x0014,
    Unicode = 0x001F,
    Time = 0x0040, // FILETIME: 100 ns ticks since 1601-01-01 UTC
    Binary = 0x0102,
};

// The 32-bit tag of a property: its id in the high half, its type in the low half.
constexpr std::uint32_t PropertyTag(std::uint16_t id, PropType type)
{
    return (std::uint32_t(id) << 16) | std::uint16_t(type);
}

// A binary value too large to hold in memory: its size and a reader that hands its bytes to a sink in pieces
// (the sink returns false to stop); the reader returns false when the bytes could not be read whole.
struct StreamedBytes {
    std::uint64_t size = 0;
    std::function<bool(const std::function<bool(std::string_view)>&)> read;
};

// One MAPI property. Which member holds the value follows from the type: integer for the integer, boolean
// and time types, text for Unicode strings, bytes for binary values, or streamed for a binary value written
// from where it lies.
struct MapiProperty {
    std::uint16_t id = 0;
    PropType type = PropType::Integer32;
    std::int64_t integer = 0;
    std::u16string text;
    std::string bytes;
    std::shared_ptr<const StreamedBytes> streamed;

    std::uint32_t Tag() const { return PropertyTag(id, type); }
};

using PropertyList = std::vector<MapiProperty>;

inline MapiProperty IntegerProperty(std::uint16_t id, PropType type, std::int64_t value)
{
    MapiProperty p;
    p.id = id;
    p.type = type;
    p.integer = value;
    return p;
}

inline MapiProperty UnicodeProperty(std::uint16_t id, std::u16string text)
{
    MapiProperty p;
    p.id = id;
    p.type = PropType::Unicode;
    p.text = std::move(text);
    return p;
}

inline MapiProperty BinaryProperty(std::uint16_t id, std::string bytes)
{
    MapiProperty p;
    p.id = id;
    p.type = PropType::Binary;
    p.bytes = std::move(bytes);
    return p;
}

inline MapiProperty StreamedBinaryProperty(std::uint16_t id, std::shared_ptr<const StreamedBytes> streamed)
{
    MapiProperty p;
    p.id = id;
    p.type = PropType::Binary;
    p.streamed = std::move(streamed);
    return p;
}

// The property with that id, or nullptr.
inline const MapiProperty* FindProperty(const PropertyList& list, std::uint16_t id)
{
    for (const MapiProperty& p : list)
        if (p.id == id)
            return &p;
    return nullptr;
}

} // namespace outlook
