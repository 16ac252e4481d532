// Decoding tables for the prefix codes of DEFLATE (RFC 1951 section 3.2.2): a code is
// given by the bit length of each symbol's code word, and the table answers "which
// symbol do the next bits of the stream start with" in one or two look-ups.
//
// The first look-up takes the next kPrimaryBits bits (code words are read starting from
// their first bit, which DEFLATE packs from the low end of each byte). A code word that
// is longer points to a second table taken with the next bits; an index that no code
// word starts with holds an invalid entry. Each entry also carries what the symbol means
// to the decoder (a literal byte, a length or distance base and its count of extra bits,
// the end of the block), so decoding needs no further table.
//
// Thread rules: a table is plain data, built by one thread, then read by any.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kri {

// One table entry, packed in 32 bits:
//   bits 0..3   code bits this look-up consumes
//   bits 4..7   extra bits that follow the code (lengths and distances), or the index
//               bits of the second table (for kSecondTable)
//   bits 8..10  the kind of entry
//   bits 16..31 the value: literal byte, length or distance base, second table's offset
struct HuffmanEntry {
    enum Kind : std::uint32_t {
        kLiteral = 0,
        kLength = 1,
        kEndOfBlock = 2,
        kSecondTable = 3,
        kInvalid = 4
    };

    static constexpr std::uint32_t Make(std::uint32_t bits, std::uint32_t extra, Kind kind,
                                        std::uint32_t value) {
        return bits | (extra << 4) | (std::uint32_t(kind) << 8) | (value << 16);
    }
    static constexpr std::uint32_t Bits(std::uint32_t e) { return e & 15; }
    static constexpr std::uint32_t Extra(std::uint32_t e) { return (e >> 4) & 15; }
    static constexpr std::uint32_t KindOf(std::uint32_t e) { return (e >> 8) & 7; }
    static constexpr std::uint32_t Value(std::uint32_t e) { return e >> 16; }
};

// What each symbol of an alphabet decodes to: an entry without its bit count.
using SymbolMeaning = std::uint32_t (*)(std::uint32_t symbol);

// The three alphabets of DEFLATE and their meanings.
std::uint32_t LiteralLengthMeaning(std::uint32_t symbol);  // 0..287
std::uint32_t DistanceMeaning(std::uint32_t symbol);       // 0..31
std::uint32_t CodeLengthMeaning(std::uint32_t symbol);     // 0..18

template <std::size_t kPrimary, std::size_t kCapacity>
struct HuffmanTable {
    static constexpr std::size_t kPrimaryBits = kPrimary;
    std::uint32_t entries[kCapacity];
};

// Literal/length codes: a 10-bit first look-up and room for every second table that
// 288 code words of at most 15 bits can need; distance codes: 8 bits, 32 code words;
// code-length codes: at most 7 bits, one look-up.
using LiteralLengthTable = HuffmanTable<10, 1024 + 288 * 32>;
using DistanceTable = HuffmanTable<8, 256 + 32 * 128>;
using CodeLengthTable = HuffmanTable<7, 128>;

// Builds the table of the code whose symbol s has a code word of lengths[s] bits (0 for
// a symbol not in the code, at most 15). False when the lengths over-subscribe the code
// (more code words than bit patterns); a code that leaves patterns unused is accepted,
// and those patterns decode as invalid entries.
template <std::size_t kPrimary, std::size_t kCapacity>
bool BuildHuffmanTable(const std::uint8_t* lengths, std::size_t count, SymbolMeaning meaning,
                       HuffmanTable<kPrimary, kCapacity>& table);

}  // namespace kri
