// The packet framing of OpenPGP (RFC 4880 section 4.2): a header byte with the tag, and
// the body length in the old format (one, two or four bytes, or indeterminate: to the
// end of the data) or the new one (one, two or five bytes, or a partial length: a chunk
// of 2^n bytes followed by another length, until one that is not partial).
//
// Thread rules: pure functions of their arguments.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/buffer.h"

namespace kri {

// OpenPGP packet tags (section 4.3) the module names.
inline constexpr std::uint8_t kTagReserved = 0;
inline constexpr std::uint8_t kTagSignature = 2;
inline constexpr std::uint8_t kTagSessionKey = 3;
inline constexpr std::uint8_t kTagOnePassSignature = 4;
inline constexpr std::uint8_t kTagCompressed = 8;
inline constexpr std::uint8_t kTagEncryptedData = 9;
inline constexpr std::uint8_t kTagMarker = 10;
inline constexpr std::uint8_t kTagLiteralData = 11;
inline constexpr std::uint8_t kTagProtectedData = 18;
inline constexpr std::uint8_t kTagModificationCode = 19;

enum class BodyForm {
    kFixed,          // length is the body's
    kPartial,        // length is the first chunk's
    kIndeterminate,  // the body runs to the end of the data; length 0
};

struct PacketHeader {
    std::uint8_t tag = 0;     // as written: 0..63 in the new format, 0..15 in the old
    std::uint32_t length = 0;
    BodyForm form = BodyForm::kFixed;
    std::uint32_t size = 0;   // bytes of the header
};

// Reads the header at position of the size bytes at data. False when there is none: not
// a header byte, or the header cut off.
bool ReadHeader(const std::uint8_t* data, std::size_t size, std::size_t position,
                PacketHeader& header);

// Reads the body that follows a header read at position into body, the chunks of a
// partial body joined, and moves position past it. False, leaving position, when the
// body or a chunk's length runs past the data.
bool ReadBody(const std::uint8_t* data, std::size_t size, std::size_t& position,
              const PacketHeader& header, KRIBuffer& body);

// The size of a new-format header for a body of length bytes, and the header written at
// out; returns the byte after it.
std::uint32_t NewHeaderSize(std::uint32_t length);
std::uint8_t* WriteNewHeader(std::uint8_t* out, std::uint8_t tag, std::uint32_t length);

// The seed's view of a header, which message tests and tools still use: the header's
// size (0 when none can be read there, a partial length included) and position moved
// past it; a tag outside 0..14 and 60..63 reads as 0, an indeterminate length as 0.
std::uint32_t ReadPacketHeader(const KRIBuffer& data, std::uint32_t& position, std::uint8_t& tag,
                               std::uint32_t& length);

}  // namespace kri
