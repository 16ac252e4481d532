// CRC-24, the checksum of the OpenPGP ASCII armor (RFC 2440 section 6.1, RFC 4880 section
// 6.1): register initialised to 0xB704CE, generator 0x864CFB, bits taken most significant
// first, no final inversion.
//
// Thread rules: pure function.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kri {

// The checksum of the n bytes at data, in the low 24 bits. data may be null when n is 0.
std::uint32_t Crc24Bytes(const std::uint8_t* data, std::size_t n);

}  // namespace kri
