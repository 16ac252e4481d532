// KRISharedRandom: a KRIRandom that several threads may draw from. Each user of random
// words (the salt of a message, the cipher prefix, each default-key size, the message
// ids) owns one as a function-local static, made and seeded from the clock on first use;
// a lock keeps the draws of two threads (two tags served at once, or a tag and a mail
// thread) from interleaving.
//
// Thread rules: Draw may be called from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "crypto/random_generator.h"

class KRISharedRandom : public KRIObject {
 public:
    KRISharedRandom() = default;
    ~KRISharedRandom() override = default;

    // Fills words with the generator's next count words, in order.
    void Draw(std::uint32_t* words, std::size_t count);

 private:
    std::mutex mutex_;
    KRIRandom random_;
};
