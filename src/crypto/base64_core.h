// Base64 of RFC 2045 on raw bytes: the alphabet A-Z a-z 0-9 + / with "=" padding, laid out
// in lines of 76 characters separated by carriage return and line feed.
//
// Encoding writes a line break before every group of three input bytes whose offset is a
// positive multiple of 57, and none after the last line. Decoding rejects nothing: it
// skips a carriage return or line feed only where a group of four would start, reads
// every byte outside the alphabet as 0, drops an incomplete final group, and from the
// first "=" in the third (fourth) place of a group on leaves out the second (third) byte
// of every later group.
//
// Thread rules: the functions are pure; a Base64Decoder belongs to one thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kri {

inline constexpr std::size_t kBase64LineLength = 76;
inline constexpr std::size_t kBase64BytesPerLine = 57;

// Characters, line breaks included, that n input bytes encode to.
std::size_t Base64EncodedLength(std::size_t n);

// REQUIRES: out has room for Base64EncodedLength(n) characters.
void Base64EncodeBytes(const std::uint8_t* in, std::size_t n, char* out);

// Encodes one group of count bytes (1 to 3) into four characters, padded with "=".
void Base64EncodeGroup(const std::uint8_t* in, std::size_t count, char out[4]);

// The most bytes that n characters can decode to.
std::size_t Base64DecodedCapacity(std::size_t n);

// Decodes a text that may arrive in pieces: a group of four split across two calls of
// Feed decodes as if it had come in one.
class Base64Decoder {
public:
    // Decodes the n characters at text after those held from earlier calls and returns
    // the number of bytes written. REQUIRES: out has room for
    // Base64DecodedCapacity(n + 3) bytes.
    std::size_t Feed(const std::uint8_t* text, std::size_t n, std::uint8_t* out);

private:
    std::uint8_t held_[4] = {};
    std::size_t heldCount_ = 0;
    bool thirdPadded_ = false;
    bool fourthPadded_ = false;
};

}  // namespace kri
