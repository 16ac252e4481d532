// KRISharedRandom: a KRIRandom that several threads may draw from. The default keys of
// the cipher objects draw from one per key size, each a function-local static made on
// first use; a lock keeps the draws of two threads (two tags served at once, or a tag
// and a mail thread) from interleaving.
//
// A generator made without a seed takes its seed from the operating system's random
// source, so generators made in the same second (in two processes, or after a reload)
// do not share a sequence; only when that source fails does it fall back to the clock.
//
// Thread rules: Draw may be called from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "crypto/random.h"

class KRISharedRandom : public KRIObject {
 public:
    KRISharedRandom();
    explicit KRISharedRandom(std::uint32_t seed) : random_(seed) {}
    ~KRISharedRandom() override = default;

    // Fills words with the generator's next count words, in order.
    void Draw(std::uint32_t* words, std::size_t count);

 private:
    std::mutex mutex_;
    KRIRandom random_;
};
