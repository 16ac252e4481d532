// DEFLATE streams for the tests, written bit by bit (RFC 1951 section 3.1.1: fields from
// their least significant bit, code words from their most significant): fixed-code
// blocks of literals and matches, enough to build compression bombs of any size.
//
// Thread rules: plain values. Used by *_test.cpp only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kri::testing {

class DeflateBits {
 public:
    // A field of n bits, least significant first.
    DeflateBits& Field(std::uint32_t value, int n) {
        for (int i = 0; i < n; ++i) Bit((value >> i) & 1);
        return *this;
    }
    // A code word of n bits, most significant first.
    DeflateBits& Code(std::uint32_t code, int n) {
        for (int i = n - 1; i >= 0; --i) Bit((code >> i) & 1);
        return *this;
    }
    // The header of a fixed-code block.
    DeflateBits& FixedBlock(bool final) { return Field(final ? 1 : 0, 1).Field(1, 2); }
    // A symbol of the fixed literal/length code (section 3.2.6).
    DeflateBits& FixedSymbol(std::uint32_t s) {
        if (s < 144) return Code(0x30 + s, 8);
        if (s < 256) return Code(0x190 + s - 144, 9);
        if (s < 280) return Code(s - 256, 7);
        return Code(0xC0 + s - 280, 8);
    }
    // A match of 258 bytes at distance 1: symbol 285, distance code 0.
    DeflateBits& Longest() { return FixedSymbol(285).Code(0, 5); }
    DeflateBits& EndOfBlock() { return FixedSymbol(256); }

    std::vector<std::uint8_t> Bytes() const { return bytes_; }

 private:
    void Bit(std::uint32_t bit) {
        if (count_ % 8 == 0) bytes_.push_back(0);
        bytes_.back() |= static_cast<std::uint8_t>(bit << (count_ % 8));
        ++count_;
    }

    std::vector<std::uint8_t> bytes_;
    std::size_t count_ = 0;
};

// A fixed-code stream of 1 + 258 * matches zero bytes: a literal 0, then repeats.
inline std::vector<std::uint8_t> ZeroBomb(std::size_t matches) {
    DeflateBits bits;
    bits.FixedBlock(true).FixedSymbol(0);
    for (std::size_t i = 0; i < matches; ++i) bits.Longest();
    return bits.EndOfBlock().Bytes();
}

}  // namespace kri::testing
