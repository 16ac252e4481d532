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

// A fixed-code stream of data whose bytes repeat with the given period: literals where
// they do not, matches at that distance (up to 258 bytes each) where they do. With the
// period of an already compressed bomb, it compresses that bomb about 250 times again.
inline std::vector<std::uint8_t> DeflateRepeats(const std::vector<std::uint8_t>& data,
                                                std::uint32_t period) {
    // RFC 1951 section 3.2.5.
    static const std::uint16_t lengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                 15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const std::uint8_t lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const std::uint16_t distanceBase[30] = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static const std::uint8_t distanceExtra[30] = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                   4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                   9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    int distanceCode = 29;
    while (distanceBase[distanceCode] > period) --distanceCode;
    DeflateBits bits;
    bits.FixedBlock(true);
    for (std::size_t i = 0; i < data.size();) {
        std::size_t run = 0;
        while (i >= period && i + run < data.size() && run < 258 &&
               data[i + run] == data[i + run - period])
            ++run;
        if (run < 3) {
            bits.FixedSymbol(data[i++]);
            continue;
        }
        int lengthCode = 28;
        while (lengthBase[lengthCode] > run) --lengthCode;
        bits.FixedSymbol(257 + lengthCode)
            .Field(std::uint32_t(run - lengthBase[lengthCode]), lengthExtra[lengthCode]);
        bits.Code(distanceCode, 5)
            .Field(period - distanceBase[distanceCode], distanceExtra[distanceCode]);
        i += run;
    }
    return bits.EndOfBlock().Bytes();
}

// A fixed-code stream of 1 + 258 * matches zero bytes: a literal 0, then repeats.
inline std::vector<std::uint8_t> ZeroBomb(std::size_t matches) {
    DeflateBits bits;
    bits.FixedBlock(true).FixedSymbol(0);
    for (std::size_t i = 0; i < matches; ++i) bits.Longest();
    return bits.EndOfBlock().Bytes();
}

}  // namespace kri::testing
