#include "foundation/memory.h"

#include <atomic>
#include <cstdlib>

#include "foundation/object.h"

namespace kri {
namespace {

constexpr std::size_t kHeaderSize = alignof(std::max_align_t);

// Written once at 'MIni', read by every thread afterwards.
std::atomic<HostAllocate> hostAllocate{nullptr};
std::atomic<HostRelease> hostRelease{nullptr};

void* MarkBlock(void* raw, std::uint8_t marker) {
    auto* bytes = static_cast<std::uint8_t*>(raw);
    bytes[kHeaderSize - 1] = marker;
    return bytes + kHeaderSize;
}

}  // namespace

std::size_t BlockHeaderSize() { return kHeaderSize; }

void* AllocateBlock(std::size_t n) {
    if (n > SIZE_MAX - kHeaderSize) throw KRIObject::MemoryAllocationFailure();
    const std::size_t total = n + kHeaderSize;
    if (HostAllocate allocate = hostAllocate.load(std::memory_order_acquire)) {
        void* raw = allocate(std::uintptr_t(total));
        return raw ? MarkBlock(raw, kHostBlockMarker) : nullptr;
    }
    void* raw = std::malloc(total);
    if (!raw) throw KRIObject::MemoryAllocationFailure();
    return MarkBlock(raw, kHeapBlockMarker);
}

void ReleaseBlock(void* block) {
    if (!block) return;
    auto* raw = static_cast<std::uint8_t*>(block) - kHeaderSize;
    if (raw[kHeaderSize - 1] == kHostBlockMarker) {
        // A host block exists only once the pair was installed, and it is never cleared.
        hostRelease.load(std::memory_order_acquire)(raw);
        return;
    }
    std::free(raw);
}

void SetHostAllocator(HostAllocate allocate, HostRelease release) {
    if (!allocate || !release) return;
    hostRelease.store(release, std::memory_order_release);
    hostAllocate.store(allocate, std::memory_order_release);
}

}  // namespace kri
