// Reading and writing 32-bit numbers most significant byte first, the byte order of every
// multi-byte number in the OpenPGP formats, SHA-1 and CAST-128, and reading 64 bits least
// significant byte first, as DEFLATE's bit stream is packed. Each access is one load or
// store (with a byte swap where the processor's order differs), at any address.
//
// Thread rules: pure functions.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace kri {

constexpr std::uint32_t ByteSwap32(std::uint32_t v) {
#if defined(__GNUC__)
    return __builtin_bswap32(v);
#else
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
#endif
}

constexpr std::uint32_t BigEndianToNative(std::uint32_t v) {
    return std::endian::native == std::endian::little ? ByteSwap32(v) : v;
}

inline std::uint32_t LoadBigEndian32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return BigEndianToNative(v);
}

inline std::uint64_t LoadLittleEndian64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

inline void StoreBigEndian32(std::uint8_t* p, std::uint32_t v) {
    v = BigEndianToNative(v);
    std::memcpy(p, &v, sizeof v);
}

}  // namespace kri
