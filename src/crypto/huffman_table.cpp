#include "crypto/huffman_table.h"

namespace kri {
namespace {

constexpr int kMaxBits = 15;
using Entry = HuffmanEntry;

// RFC 1951 section 3.2.5: the bases and extra bits of length codes 257..285 and of
// distance codes 0..29.
constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                           15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                           67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The code word's bits in stream order: DEFLATE sends a code word from its most
// significant bit, into the low end of the bit buffer.
std::uint32_t Reversed(std::uint32_t code, std::uint32_t length) {
    std::uint32_t r = 0;
    for (std::uint32_t i = 0; i < length; ++i, code >>= 1) r = (r << 1) | (code & 1);
    return r;
}

// Writes entry at every index whose low `length` bits are `pattern`, in a table of
// 2^bits entries starting at base.
void Fill(std::uint32_t* base, std::uint32_t bits, std::uint32_t pattern, std::uint32_t length,
          std::uint32_t entry) {
    for (std::uint32_t i = pattern; i < (1u << bits); i += 1u << length) base[i] = entry;
}

}  // namespace

std::uint32_t LiteralLengthMeaning(std::uint32_t symbol) {
    if (symbol < 256) return Entry::Make(0, 0, Entry::kLiteral, symbol);
    if (symbol == 256) return Entry::Make(0, 0, Entry::kEndOfBlock, 0);
    if (symbol <= 285)
        return Entry::Make(0, kLengthExtra[symbol - 257], Entry::kLength,
                           kLengthBase[symbol - 257]);
    return Entry::Make(0, 0, Entry::kInvalid, 0);  // 286 and 287 never occur in a stream
}

std::uint32_t DistanceMeaning(std::uint32_t symbol) {
    if (symbol < 30)
        return Entry::Make(0, kDistanceExtra[symbol], Entry::kLength, kDistanceBase[symbol]);
    return Entry::Make(0, 0, Entry::kInvalid, 0);  // 30 and 31 never occur in a stream
}

std::uint32_t CodeLengthMeaning(std::uint32_t symbol) {
    return Entry::Make(0, 0, Entry::kLiteral, symbol);
}

template <std::size_t kPrimary, std::size_t kCapacity>
bool BuildHuffmanTable(const std::uint8_t* lengths, std::size_t count, SymbolMeaning meaning,
                       HuffmanTable<kPrimary, kCapacity>& table) {
    // Canonical codes (RFC 1951 section 3.2.2): count the code words of each length, the
    // first code word of each length follows from the counts.
    std::uint32_t perLength[kMaxBits + 1] = {};
    int longest = 0;
    for (std::size_t s = 0; s < count; ++s) {
        ++perLength[lengths[s]];
        if (lengths[s] > longest) longest = lengths[s];
    }
    perLength[0] = 0;
    std::int32_t left = 1;
    for (int len = 1; len <= kMaxBits; ++len) {
        left = 2 * left - static_cast<std::int32_t>(perLength[len]);
        if (left < 0) return false;
    }
    std::uint32_t next[kMaxBits + 2] = {};
    for (int len = 1; len <= kMaxBits; ++len) next[len + 1] = (next[len] + perLength[len]) << 1;

    constexpr std::uint32_t primary = kPrimary;
    const std::uint32_t secondBits = longest > int(primary) ? std::uint32_t(longest) - primary : 0;
    const std::uint32_t invalid = Entry::Make(0, 0, Entry::kInvalid, 0);
    for (std::uint32_t i = 0; i < (1u << primary); ++i) table.entries[i] = invalid;
    std::uint32_t used = 1u << primary;

    for (std::size_t s = 0; s < count; ++s) {
        const std::uint32_t len = lengths[s];
        if (len == 0) continue;
        const std::uint32_t pattern = Reversed(next[len]++, len);
        const std::uint32_t what = meaning(static_cast<std::uint32_t>(s));
        if (len <= primary) {
            Fill(table.entries, primary, pattern, len, what | len);
            continue;
        }
        // A longer code word: its first `primary` bits select a second table of
        // 2^secondBits entries, indexed by the bits after them.
        std::uint32_t& head = table.entries[pattern & ((1u << primary) - 1)];
        if (Entry::KindOf(head) != Entry::kSecondTable) {
            if (used + (1u << secondBits) > kCapacity) return false;
            for (std::uint32_t i = 0; i < (1u << secondBits); ++i)
                table.entries[used + i] = invalid;
            head = Entry::Make(primary, secondBits, Entry::kSecondTable, used);
            used += 1u << secondBits;
        }
        Fill(table.entries + Entry::Value(head), secondBits, pattern >> primary, len - primary,
             what | (len - primary));
    }
    return true;
}

template bool BuildHuffmanTable(const std::uint8_t*, std::size_t, SymbolMeaning,
                                LiteralLengthTable&);
template bool BuildHuffmanTable(const std::uint8_t*, std::size_t, SymbolMeaning, DistanceTable&);
template bool BuildHuffmanTable(const std::uint8_t*, std::size_t, SymbolMeaning, CodeLengthTable&);

}  // namespace kri
