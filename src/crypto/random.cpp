/*
 * Fills a 250-word table from a seed and draws words from it by exclusive or. SetSeed must run
 * before Next, which both constructors ensure.
 */
#include "crypto/random.h"

#include <cstdio>

#include "foundation/text_hash.h"
#include "platform/clock.h"

namespace kri {

std::uint32_t MinimalStandardStep(std::uint32_t x) {
    constexpr std::int32_t kModulus = 2147483647, kMultiplier = 16807, kQ = 127773, kR = 2836;
    // Up to kQ the product is at most 2147480811, below the modulus, so no reduction is needed.
    if (x <= static_cast<std::uint32_t>(kQ)) return kMultiplier * x;
    // kModulus = kMultiplier * kQ + kR keeps both products within 32 signed bits. For x = 127774
    // this is 16807 - 2836 = 13971.
    const std::int32_t t = kMultiplier * static_cast<std::int32_t>(x % kQ) -
                           kR * static_cast<std::int32_t>(x / kQ);
    return static_cast<std::uint32_t>(t <= 0 ? t + kModulus : t);
}

std::uint32_t ClockSeed() {
    const platform::LocalTime now = platform::CurrentClock().Now();
    char timestamp[32];
    const int length =
        std::snprintf(timestamp, sizeof timestamp, "%d%02d%02d%02d%02d%02d", now.year, now.month,
                      now.day, now.hour, now.minute, now.second);
    return TextHashCaseless(timestamp, static_cast<std::size_t>(length));
}

}  // namespace kri

void KRIRandom::SetSeed(std::uint32_t seed) {
    seed_ = seed;
    index_ = 0;
    for (std::uint32_t& word : table_) word = seed_ = kri::MinimalStandardStep(seed_);
    for (std::uint32_t& word : table_) {
        seed_ = kri::MinimalStandardStep(seed_);
        // The steps yield 31-bit values, so the top bit is drawn separately.
        if (seed_ > 0x40000000u) word |= 0x80000000u;
    }
    // A diagonal of set bits in words 3, 10, ..., 220 keeps the register from starting in
    // a degenerate state.
    for (int b = 0; b < 32; ++b) {
        std::uint32_t& word = table_[7 * b + 3];
        // Clears the bits above the diagonal too: word 10 loses bit 31 and gains bit 30.
        word = (word & (0xFFFFFFFFu >> b)) | (0x80000000u >> b);
    }
}

std::uint32_t KRIRandom::Next() {
    // Wraps index_ + 103 at 250: index 147 pairs with word 0.
    const std::uint32_t j = index_ >= kSize - kTap ? index_ - (kSize - kTap) : index_ + kTap;
    const std::uint32_t word = table_[index_] ^= table_[j];
    index_ = index_ + 1 == kSize ? 0 : index_ + 1;
    return word;
}
