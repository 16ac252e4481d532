// The installed random source, the same on every platform.
#include <atomic>

#include "platform/system_random.h"

namespace kri::platform {
namespace {

std::atomic<const RandomSource*> installed{nullptr};

}  // namespace

void InstallRandomSource(const RandomSource* source) {
    installed.store(source, std::memory_order_release);
}

bool FillRandom(void* out, std::size_t n) {
    if (n == 0) return true;
    const RandomSource* source = installed.load(std::memory_order_acquire);
    return (source != nullptr ? *source : SystemRandomSource()).Fill(out, n);
}

}  // namespace kri::platform
