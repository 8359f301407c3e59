#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace outlook::pst {

// Little-endian field writers over a byte string: every structure of the file is little-endian.
inline void PutU8(std::string& out, std::uint8_t v) { out.push_back(char(v)); }
inline void PutU16(std::string& out, std::uint16_t v)
{
    for (int i = 0; i < 2; ++i)
        out.push_back(char(v >> (8 * i)));
}
inline void PutU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char(v >> (8 * i)));
}
inline void PutU64(std::string& out, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(char(v >> (8 * i)));
}
inline void SetU16(std::string& out, std::size_t at, std::uint16_t v)
{
    for (int i = 0; i < 2; ++i)
        out[at + i] = char(v >> (8 * i));
}
inline void SetU32(std::string& out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char(v >> (8 * i));
}
inline void SetU64(std::string& out, std::size_t at, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out[at + i] = char(v >> (8 * i));
}
inline std::uint64_t GetU(std::string_view in, std::size_t at, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | std::uint8_t(in[at + i]);
    return v;
}

// The file's CRC-32: the reflected 0xEDB88320 polynomial, started at 0 and not inverted at the end.
std::uint32_t PstCrc(std::string_view bytes);
// The signature of a block or page: its offset and id folded into 16 bits.
inline std::uint16_t PstSignature(std::uint64_t ib, std::uint64_t bid)
{
    ib ^= bid;
    return std::uint16_t(std::uint16_t(ib >> 16) ^ std::uint16_t(ib));
}
// Data blocks are stored with the byte-substitution ("permute") encoding Outlook writes by default.
void PermuteEncode(std::string& bytes);
void PermuteDecode(std::string& bytes);

} // namespace outlook::pst
