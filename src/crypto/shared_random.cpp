/*
 * Makes a seeded generator and serves its words in batches, holding the lock for a whole batch so
 * that its words are consecutive.
 */
#include "crypto/shared_random.h"

#include "platform/system_random.h"

namespace {

std::uint32_t SystemSeed() {
    std::uint32_t seed = 0;
    return kri::platform::FillRandom(&seed, sizeof seed) ? seed : kri::ClockSeed();
}

}  // namespace

KRISharedRandom::KRISharedRandom() : random_(SystemSeed()) {}

void KRISharedRandom::Draw(std::uint32_t* words, std::size_t count) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t i = 0; i < count; ++i) words[i] = random_.Next();
}
