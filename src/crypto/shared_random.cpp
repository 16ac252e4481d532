#include "crypto/shared_random.h"

void KRISharedRandom::Draw(std::uint32_t* words, std::size_t count) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t i = 0; i < count; ++i) words[i] = random_.Next();
}
