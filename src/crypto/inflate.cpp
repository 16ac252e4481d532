#include "crypto/inflate.h"

#include <cstring>
#include <memory>

#include "crypto/byte_order.h"
#include "crypto/huffman_table.h"

namespace kri {
namespace {

using Entry = HuffmanEntry;

// Bytes the output keeps free past its end, so a match copies 8 bytes at a time.
constexpr std::size_t kSlack = 8;
constexpr std::size_t kLongestMatch = 258;

// The order in which a dynamic block sends the code lengths of the code-length code.
constexpr std::uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                               11, 4,  12, 3, 13, 2, 14, 1, 15};

struct DynamicTables {
    LiteralLengthTable literals;
    DistanceTable distances;
};

// The fixed codes of RFC 1951 section 3.2.6, built once into static storage: a block
// of the host's allocator must not outlive the module's termination.
const DynamicTables& FixedTables() {
    static const DynamicTables* const tables = [] {
        static DynamicTables built;
        std::uint8_t lengths[288];
        for (int s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        BuildHuffmanTable(lengths, 288, &LiteralLengthMeaning, built.literals);
        for (int s = 0; s < 32; ++s) lengths[s] = 5;
        BuildHuffmanTable(lengths, 32, &DistanceMeaning, built.distances);
        return &built;
    }();
    return *tables;
}

class Inflater {
 public:
    Inflater(const std::uint8_t* in, std::size_t n, std::size_t limit, KRIBuffer& out)
        : in_(in), size_(n), limit_(limit), out_(out) {}

    InflateStatus Run(std::size_t& consumed) {
        bool final = false;
        std::unique_ptr<DynamicTables> dynamic;
        while (!final) {
            Refill();
            final = Take(1) == 1;
            const std::uint32_t type = Take(2);
            InflateStatus status;
            if (type == 0) {
                status = Stored();
            } else if (type == 1) {
                status = Codes(FixedTables());
            } else if (type == 2) {
                if (!dynamic) dynamic = std::make_unique<DynamicTables>();
                status = ReadDynamicTables(*dynamic) ? Codes(*dynamic) : InflateStatus::kDamaged;
            } else {
                status = InflateStatus::kDamaged;
            }
            if (status != InflateStatus::kOk) return Finish(status);
            if (Overrun()) return Finish(InflateStatus::kDamaged);
        }
        consumed = position_ - (bitCount_ / 8 - phantom_);
        return Finish(InflateStatus::kOk);
    }

 private:
    // --- Bits, taken from the low end of a 64-bit buffer ---

    // Fills the buffer to at least 56 bits; past the end of the input with zero bytes,
    // counted, so that taking one of them shows as an overrun.
    void Refill() {
        if (position_ + 8 <= size_) {
            // Loads whole bytes above the bits held; bits loaded beyond the count are the
            // same ones the next refill puts there.
            bits_ |= LoadLittleEndian64(in_ + position_) << bitCount_;
            position_ += (63 - bitCount_) >> 3;
            bitCount_ |= 56;
            return;
        }
        while (bitCount_ <= 56) {
            if (position_ < size_) {
                bits_ |= std::uint64_t(in_[position_++]) << bitCount_;
            } else {
                ++phantom_;
            }
            bitCount_ += 8;
        }
    }

    void Drop(std::uint32_t n) {
        bits_ >>= n;
        bitCount_ -= n;
    }

    std::uint32_t Take(std::uint32_t n) {
        const std::uint32_t value =
            static_cast<std::uint32_t>(bits_ & ((std::uint64_t(1) << n) - 1));
        Drop(n);
        return value;
    }

    // True once a bit from past the end of the input was taken.
    bool Overrun() const { return bitCount_ < phantom_ * 8; }

    // The entry the next bits start with, its code bits dropped.
    template <typename Table>
    std::uint32_t Decode(const Table& table) {
        std::uint32_t e = table.entries[bits_ & ((1u << Table::kPrimaryBits) - 1)];
        if (Entry::KindOf(e) == Entry::kSecondTable) {
            Drop(Table::kPrimaryBits);
            e = table.entries[Entry::Value(e) + (bits_ & ((1u << Entry::Extra(e)) - 1))];
        }
        Drop(Entry::Bits(e));
        return e;
    }

    // --- Output ---

    // Makes room for more bytes (and the slack). False when they would pass the limit.
    bool Reserve(std::size_t more) {
        if (more > limit_ - written_) return false;
        const std::size_t needed = written_ + more + kSlack;
        if (needed > out_.Size()) {
            std::size_t capacity = out_.Size() < 4096 ? 4096 : 2 * std::size_t(out_.Size());
            if (capacity < needed) capacity = needed;
            if (capacity > limit_ + kSlack) capacity = limit_ + kSlack;
            out_.Resize(static_cast<std::uint32_t>(capacity), KRIBuffer::kKeep);
        }
        return true;
    }

    InflateStatus Finish(InflateStatus status) {
        out_.Resize(static_cast<std::uint32_t>(written_));
        return status;
    }

    // --- Blocks ---

    // A stored block (section 3.2.4): from the next byte boundary, LEN, its complement
    // NLEN, and LEN bytes.
    InflateStatus Stored() {
        Drop(bitCount_ & 7);
        const std::size_t held = bitCount_ / 8;
        if (held < phantom_) return InflateStatus::kDamaged;
        position_ -= held - phantom_;
        bits_ = 0;
        bitCount_ = 0;
        phantom_ = 0;
        if (size_ - position_ < 4) return InflateStatus::kDamaged;
        const std::uint32_t length = in_[position_] | (std::uint32_t(in_[position_ + 1]) << 8);
        const std::uint32_t complement =
            in_[position_ + 2] | (std::uint32_t(in_[position_ + 3]) << 8);
        if (length != (~complement & 0xFFFF)) return InflateStatus::kDamaged;
        position_ += 4;
        if (size_ - position_ < length) return InflateStatus::kDamaged;
        if (!Reserve(length)) return InflateStatus::kTooLarge;
        if (length > 0) std::memcpy(out_.Data() + written_, in_ + position_, length);
        written_ += length;
        position_ += length;
        return InflateStatus::kOk;
    }

    // The code lengths of a dynamic block (section 3.2.7) and its two tables.
    bool ReadDynamicTables(DynamicTables& tables) {
        const std::uint32_t literals = Take(5) + 257, distances = Take(5) + 1,
                            codeLengths = Take(4) + 4;
        if (literals > 286 || distances > 30) return false;
        std::uint8_t lengths[286 + 30] = {};
        for (std::uint32_t i = 0; i < codeLengths; ++i) {
            Refill();
            lengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(Take(3));
        }
        CodeLengthTable lengthCode;
        if (!BuildHuffmanTable(lengths, 19, &CodeLengthMeaning, lengthCode)) return false;
        const std::uint32_t total = literals + distances;
        for (std::uint32_t i = 0; i < total;) {
            Refill();
            const std::uint32_t e = Decode(lengthCode);
            if (Entry::KindOf(e) == Entry::kInvalid || Overrun()) return false;
            const std::uint32_t symbol = Entry::Value(e);
            if (symbol < 16) {
                lengths[i++] = static_cast<std::uint8_t>(symbol);
                continue;
            }
            std::uint32_t repeat;
            std::uint8_t value = 0;
            if (symbol == 16) {
                if (i == 0) return false;
                value = lengths[i - 1];
                repeat = 3 + Take(2);
            } else if (symbol == 17) {
                repeat = 3 + Take(3);
            } else {
                repeat = 11 + Take(7);
            }
            if (repeat > total - i) return false;
            std::memset(lengths + i, value, repeat);
            i += repeat;
        }
        if (lengths[256] == 0) return false;  // a block must be able to end
        return BuildHuffmanTable(lengths, literals, &LiteralLengthMeaning, tables.literals) &&
               BuildHuffmanTable(lengths + literals, distances, &DistanceMeaning, tables.distances);
    }

    // Literals and matches up to the end-of-block code. One refill covers a whole symbol:
    // at most 15 + 5 bits of length and 15 + 13 of distance.
    InflateStatus Codes(const DynamicTables& tables) {
        for (;;) {
            Refill();
            std::uint32_t e = Decode(tables.literals);
            const std::uint32_t kind = Entry::KindOf(e);
            if (kind == Entry::kLiteral) {
                if (written_ + 1 + kSlack > out_.Size() && !Reserve(1))
                    return InflateStatus::kTooLarge;
                out_.Data()[written_++] = static_cast<std::uint8_t>(Entry::Value(e));
                if (phantom_ != 0 && Overrun()) return InflateStatus::kDamaged;
                continue;
            }
            if (kind == Entry::kEndOfBlock) return InflateStatus::kOk;
            if (kind != Entry::kLength) return InflateStatus::kDamaged;
            const std::uint32_t length = Entry::Value(e) + Take(Entry::Extra(e));
            e = Decode(tables.distances);
            if (Entry::KindOf(e) != Entry::kLength) return InflateStatus::kDamaged;
            const std::uint32_t distance = Entry::Value(e) + Take(Entry::Extra(e));
            if (phantom_ != 0 && Overrun()) return InflateStatus::kDamaged;
            if (distance > written_) return InflateStatus::kDamaged;
            if (written_ + length + kSlack > out_.Size() && !Reserve(length))
                return InflateStatus::kTooLarge;
            Copy(distance, length);
        }
    }

    // Repeats length bytes from distance back; the slack takes the 8-byte copies' overrun.
    void Copy(std::uint32_t distance, std::uint32_t length) {
        std::uint8_t* to = out_.Data() + written_;
        const std::uint8_t* from = to - distance;
        written_ += length;
        if (distance >= 8) {
            for (std::uint32_t i = 0; i < length; i += 8) std::memcpy(to + i, from + i, 8);
        } else if (distance == 1) {
            std::memset(to, *from, length);
        } else {
            for (std::uint32_t i = 0; i < length; ++i) to[i] = from[i];
        }
    }

    const std::uint8_t* in_;
    std::size_t size_;
    std::size_t position_ = 0;  // the next input byte to load
    std::uint64_t bits_ = 0;
    std::uint32_t bitCount_ = 0;
    std::size_t phantom_ = 0;   // zero bytes loaded from past the end
    std::size_t limit_;
    KRIBuffer& out_;            // its size is the capacity; written_ bytes are output
    std::size_t written_ = 0;
};

}  // namespace

InflateStatus Inflate(const std::uint8_t* in, std::size_t n, std::size_t limit, KRIBuffer& out,
                      std::size_t& consumed) {
    static_assert(kLongestMatch + kSlack < 4096);
    if (limit > UINT32_MAX - kSlack) limit = UINT32_MAX - kSlack;
    out.Resize(0);
    return Inflater(in, n, limit, out).Run(consumed);
}

}  // namespace kri
