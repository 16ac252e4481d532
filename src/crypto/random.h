// KRIRandom: the R250 generalised feedback shift register of Kirkpatrick and Stoll (250
// words, feedback tap 103), whose table is filled from the Park-Miller minimal standard
// generator. It supplies the default keys of new cipher objects, seeded then from the
// operating system (shared_random.h). It is not a cryptographic generator: salts and
// cipher prefixes come from the operating system's random source itself.
//
// A generator made without a seed is seeded from the local clock: the case-insensitive
// text hash of the time as YYYYMMDDhhmmss, so two made within one second give the same
// sequence.
//
// Thread rules: an instance is not thread-safe, Next changes its state; KRISharedRandom
// (shared_random.h) is the form several threads may draw from.
#pragma once

#include <cstdint>

#include "foundation/object.h"

namespace kri {

// One Park-Miller step (modulus 2^31 - 1, multiplier 16807) in Schrage's form; 0 stays 0.
std::uint32_t MinimalStandardStep(std::uint32_t x);

// The seed a generator made now takes from the clock.
std::uint32_t ClockSeed();

}  // namespace kri

class KRIRandom : public KRIObject {
 public:
    KRIRandom() : KRIRandom(kri::ClockSeed()) {}
    explicit KRIRandom(std::uint32_t seed) { SetSeed(seed); }
    ~KRIRandom() override = default;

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
