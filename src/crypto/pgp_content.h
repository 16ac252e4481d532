// The packets inside integrity-protected data, read down to the literal data (RFC 4880
// sections 5.6 and 5.9): compressed packets (uncompressed, ZIP, ZLIB) opened, signature
// and one-pass signature packets and markers passed over (signatures are not checked:
// the pass phrase is what the message is trusted by), and the one literal data packet's
// data taken as the content. Decompression stops at the caller's limit, and compressed
// packets nest at most kMaxCompressionDepth deep, so a small message cannot fill the
// memory however it is built.
//
// Thread rules: pure functions of their arguments.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/buffer.h"

namespace kri {

// OpenPGP compression algorithms (section 9.3).
inline constexpr std::uint8_t kCompressionNone = 0;
inline constexpr std::uint8_t kCompressionZip = 1;
inline constexpr std::uint8_t kCompressionZlib = 2;
inline constexpr std::uint8_t kCompressionBzip2 = 3;

inline constexpr int kMaxCompressionDepth = 2;

enum class ContentStatus {
    kOk,
    kDamaged,                 // no literal packet, two, a packet cut off or out of place
    kUnsupportedCompression,  // see algorithm
    kTooLarge,                // decompressed past the limit
};

// Sets content to the literal data in the size bytes of packets at data. algorithm
// receives the compression algorithm when it is one the module lacks.
ContentStatus ReadContent(const std::uint8_t* data, std::size_t size, std::size_t limit,
                          KRIBuffer& content, std::uint8_t& algorithm);

// The literal data packet of content (format 'b', no file name, date 0), header and all.
KRIBuffer LiteralPacket(const std::uint8_t* content, std::size_t size);

}  // namespace kri
