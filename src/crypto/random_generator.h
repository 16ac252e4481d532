// KRIRandom: the R250 generalised feedback shift register of Kirkpatrick and Stoll (250
// words, feedback tap 103), whose table is filled from the Park-Miller minimal standard
// generator. It supplies salts, cipher prefixes, default cipher keys and message ids. It
// is not a cryptographic generator.
//
// Thread rules: an instance is not thread-safe; Next changes its state. Share one only
// behind a lock.
#pragma once

#include <cstdint>

namespace kri {

// One Park-Miller step (modulus 2^31 - 1, multiplier 16807) in Schrage's form; 0 stays 0.
std::uint32_t MinimalStandardStep(std::uint32_t x);

class KRIRandom {
public:
    explicit KRIRandom(std::uint32_t seed) { SetSeed(seed); }

    KRIRandom(const KRIRandom&) = delete;
    KRIRandom& operator=(const KRIRandom&) = delete;

    // Refills the table from seed; the sequence starts again.
    void SetSeed(std::uint32_t seed);

    // The next 32-bit word.
    std::uint32_t Next();

private:
    static constexpr int kSize = 250;
    static constexpr int kTap = 103;

    std::uint32_t seed_ = 0;
    std::uint32_t index_ = 0;
    std::uint32_t table_[kSize] = {};
};

}  // namespace kri
