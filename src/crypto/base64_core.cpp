#include "crypto/base64_core.h"

#include <array>
#include <bit>
#include <cstring>

#include "crypto/byte_order.h"

namespace kri {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12-bit value, so a group of three bytes takes two lookups.
constexpr std::array<char, 2 * 4096> MakePairTable() {
    std::array<char, 2 * 4096> pairs{};
    for (std::size_t v = 0; v < 4096; ++v) {
        pairs[2 * v] = kAlphabet[v >> 6];
        pairs[2 * v + 1] = kAlphabet[v & 63];
    }
    return pairs;
}

// A word whose bytes in memory are b0 b1 b2 b3, whatever the processor's byte order.
constexpr std::uint32_t MemoryOrderWord(std::uint32_t b0, std::uint32_t b1, std::uint32_t b2,
                                        std::uint32_t b3) {
    return std::endian::native == std::endian::little ? b0 | b1 << 8 | b2 << 16 | b3 << 24
                                                      : b0 << 24 | b1 << 16 | b2 << 8 | b3;
}

// What a byte at each of the four places of a group adds to the group's three output
// bytes, as a word whose first three bytes in memory are those bytes, so the words of a
// group OR together into bytes ready to store. Bytes outside the alphabet, "=" included,
// add 0. The three that need a closer look, "=", carriage return and line feed, set the
// fourth byte, which a store of the group's bytes never keeps.
constexpr std::uint32_t kSpecial = MemoryOrderWord(0, 0, 0, 1);

constexpr std::array<std::array<std::uint32_t, 256>, 4> MakeDecodingTables() {
    std::array<std::array<std::uint32_t, 256>, 4> tables{};
    for (int place = 0; place < 4; ++place) {
        for (std::uint32_t v = 0; v < 64; ++v) {
            const std::uint32_t bits = v << (18 - 6 * place);
            tables[place][static_cast<std::uint8_t>(kAlphabet[v])] =
                MemoryOrderWord(bits >> 16, (bits >> 8) & 0xFF, bits & 0xFF, 0);
        }
        tables[place]['='] = tables[place]['\r'] = tables[place]['\n'] = kSpecial;
    }
    return tables;
}

constexpr std::array<char, 2 * 4096> kPairs = MakePairTable();
constexpr std::array<std::array<std::uint32_t, 256>, 4> kPlaced = MakeDecodingTables();

bool IsLineBreak(std::uint8_t c) { return c == '\r' || c == '\n'; }

// The four characters of 24 bits, two lookups of two characters each.
void EncodeBits(std::uint32_t bits, char* out) {
    std::memcpy(out, &kPairs[2 * (bits >> 12)], 2);
    std::memcpy(out + 2, &kPairs[2 * (bits & 0xFFF)], 2);
}

std::uint32_t ThreeBytes(const std::uint8_t* in) {
    return (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) | in[2];
}

std::uint32_t GroupWord(const std::uint8_t group[4]) {
    return kPlaced[0][group[0]] | kPlaced[1][group[1]] | kPlaced[2][group[2]] |
           kPlaced[3][group[3]];
}

// Writes the bytes of one group of four characters and returns the end of what it kept.
// A "=" in the third (fourth) place drops the second (third) byte of this and every later
// group; all three bytes are stored, within the room one group has.
std::uint8_t* DecodeGroup(const std::uint8_t group[4], bool& thirdPadded, bool& fourthPadded,
                          std::uint8_t* out) {
    const std::uint32_t word = GroupWord(group);
    std::uint8_t bytes[4];
    std::memcpy(bytes, &word, sizeof bytes);
    thirdPadded = thirdPadded || group[2] == '=';
    fourthPadded = fourthPadded || group[3] == '=';
    out[0] = bytes[0];
    out[1] = thirdPadded ? bytes[2] : bytes[1];
    out[2] = bytes[2];
    return out + 1 + (thirdPadded ? 0 : 1) + (fourthPadded ? 0 : 1);
}

}  // namespace

std::size_t Base64EncodedLength(std::size_t n) {
    if (n == 0) return 0;
    return (n + 2) / 3 * 4 + 2 * ((n - 1) / kBase64BytesPerLine);
}

void Base64EncodeGroup(const std::uint8_t* in, std::size_t count, char out[4]) {
    const std::uint8_t group[3] = {in[0], count > 1 ? in[1] : std::uint8_t(0),
                                   count > 2 ? in[2] : std::uint8_t(0)};
    EncodeBits(ThreeBytes(group), out);
    if (count < 3) out[3] = '=';
    if (count < 2) out[2] = '=';
}

// Whole lines read each group as four bytes, the fourth belonging to the next group, which
// is there as long as more input follows the line.
void Base64EncodeBytes(const std::uint8_t* in, std::size_t n, char* out) {
    std::size_t done = 0;
    while (n - done > kBase64BytesPerLine) {
        for (std::size_t g = 0; g < kBase64BytesPerLine; g += 3, out += 4) {
            EncodeBits(LoadBigEndian32(in + done + g) >> 8, out);
        }
        done += kBase64BytesPerLine;
        *out++ = '\r';
        *out++ = '\n';
    }
    for (; n - done >= 3; done += 3, out += 4) EncodeBits(ThreeBytes(in + done), out);
    if (done < n) Base64EncodeGroup(in + done, n - done, out);
}

std::size_t Base64DecodedCapacity(std::size_t n) { return n / 4 * 3; }

std::size_t Base64Decoder::Feed(const std::uint8_t* text, std::size_t n, std::uint8_t* out) {
    std::uint8_t* o = out;
    bool third = thirdPadded_, fourth = fourthPadded_;
    std::size_t i = 0;
    // Finish a group begun in an earlier call.
    if (heldCount_ > 0) {
        while (heldCount_ < 4 && i < n) held_[heldCount_++] = text[i++];
        if (heldCount_ < 4) return 0;
        o = DecodeGroup(held_, third, fourth, o);
        heldCount_ = 0;
    }
    // Whole groups straight from the text. Until the first "=" (or a line break inside a
    // group), a group of alphabet characters gives its three bytes with no further test;
    // while another group follows, they go out as one four-byte store.
    if (!third && !fourth) {
        while (n - i >= 8) {
            const std::uint32_t word = GroupWord(text + i);
            if ((word & kSpecial) == 0) {
                std::memcpy(o, &word, sizeof word);
                o += 3;
                i += 4;
            } else if (IsLineBreak(text[i])) {
                ++i;
            } else {
                break;
            }
        }
    }
    while (n - i >= 4) {
        if (IsLineBreak(text[i])) {
            ++i;
        } else {
            o = DecodeGroup(text + i, third, fourth, o);
            i += 4;
        }
    }
    // Keep the start of a group for the next call.
    for (; i < n; ++i) {
        if (heldCount_ == 0 && IsLineBreak(text[i])) continue;
        held_[heldCount_++] = text[i];
    }
    thirdPadded_ = third;
    fourthPadded_ = fourth;
    return static_cast<std::size_t>(o - out);
}

}  // namespace kri
