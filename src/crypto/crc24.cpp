#include "crypto/crc24.h"

#include <array>

namespace kri {
namespace {

constexpr std::uint32_t kInitial = 0xB704CEu;
constexpr std::uint32_t kGenerator = 0x864CFBu;

// The register change for each value of its top byte after the input byte is mixed in,
// so one lookup stands for the eight shift-and-reduce steps of the definition.
constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t top = 0; top < 256; ++top) {
        std::uint32_t r = top << 16;
        for (int bit = 0; bit < 8; ++bit) {
            r <<= 1;
            if (r & 0x1000000u) r ^= kGenerator;
        }
        table[top] = r & 0xFFFFFFu;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

}  // namespace

std::uint32_t Crc24Bytes(const std::uint8_t* data, std::size_t n) {
    std::uint32_t crc = kInitial;
    for (std::size_t i = 0; i < n; ++i) {
        crc = ((crc << 8) ^ kTable[((crc >> 16) ^ data[i]) & 0xFF]) & 0xFFFFFFu;
    }
    return crc;
}

}  // namespace kri
