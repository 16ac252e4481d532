// The ASCII armor of OpenPGP (RFC 2440 section 6, RFC 4880 section 6): a BEGIN line,
// optional header lines, an empty line, the Base64 body in 76-column lines, a checksum
// line ("=" and the Base64 of the 3-byte CRC-24 of the data) and an END line, each line
// ended by carriage return and line feed.
//
// The reader is strict about the frame and lenient about the rest: lines may end in a
// line feed alone or with carriage return, and blanks at their ends are ignored; the BEGIN
// line may be in any case and its block kind is not examined, header lines are skipped
// unread, text before the BEGIN line and after the END line is ignored; the END line is
// case-sensitive, and the checksum must match.
//
// Thread rules: no shared state.
#pragma once

#include <cstdint>

#include "foundation/buffer.h"
#include "foundation/text_string.h"

namespace kri {

// Armor types: the block kind named in the BEGIN and END lines. Any other value writes
// a message. The module itself writes only messages.
inline constexpr std::uint8_t kArmorMessage = 1;
inline constexpr std::uint8_t kArmorPublicKey = 2;
inline constexpr std::uint8_t kArmorPrivateKey = 3;
inline constexpr std::uint8_t kArmorSignature = 4;

// The CRC-24 of the buffer's bytes, in the low 24 bits.
std::uint32_t Crc24(const KRIBuffer& data);

// The armored text of data. A "Version: " header line is written only for a version text
// that is not empty.
KRIString ArmorWrite(const KRIBuffer& data, std::uint8_t type, const KRIString& version);

// Sets result to the data of the armored text when the armor passes every test, and leaves
// it unchanged otherwise.
void ArmorRead(const KRIString& text, KRIBuffer& result);

}  // namespace kri
