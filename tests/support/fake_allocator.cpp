#include "support/fake_allocator.h"

#include <cstdlib>

namespace kri::test {

FakeAllocator& FakeAllocator::Instance() {
    static FakeAllocator* const instance = new FakeAllocator;
    return *instance;
}

// Both entries are called from module code, which nothing may unwind through.
void* FakeAllocator::Allocate(KRIWord byteCount) noexcept {
    try {
        return Instance().Grant(byteCount);
    } catch (...) {
        return nullptr;
    }
}

void FakeAllocator::Release(void* block) noexcept {
    try {
        Instance().TakeBack(block);
    } catch (...) {
        // Only locking can throw here; the block then stays allocated.
    }
}

void* FakeAllocator::Grant(std::size_t byteCount) {
    std::lock_guard lock(mutex_);
    if (RefusesNext()) {
        ++refused_;
        return nullptr;
    }
    // A zero-byte request still gets a distinct block, as from the C heap.
    void* block = std::malloc(byteCount == 0 ? 1 : byteCount);
    if (block == nullptr) return nullptr;
    try {
        live_.insert(block);
    } catch (...) {
        std::free(block);
        throw;
    }
    ++total_;
    return block;
}

void FakeAllocator::TakeBack(void* block) {
    std::lock_guard lock(mutex_);
    if (live_.erase(block) == 0) {
        ++foreign_;
        return;
    }
    std::free(block);
}

bool FakeAllocator::RefusesNext() {
    if (refuseCountdown_ > 0 && --refuseCountdown_ == 0) return true;
    return refuseAll_;
}

std::size_t FakeAllocator::LiveBlocks() const {
    std::lock_guard lock(mutex_);
    return live_.size();
}

std::size_t FakeAllocator::TotalAllocations() const {
    std::lock_guard lock(mutex_);
    return total_;
}

std::size_t FakeAllocator::Refusals() const {
    std::lock_guard lock(mutex_);
    return refused_;
}

std::size_t FakeAllocator::ForeignReleases() const {
    std::lock_guard lock(mutex_);
    return foreign_;
}

void FakeAllocator::RefuseAllocation(std::size_t nth) {
    std::lock_guard lock(mutex_);
    refuseCountdown_ = nth;
}

void FakeAllocator::RefuseAll(bool refuse) {
    std::lock_guard lock(mutex_);
    refuseAll_ = refuse;
}

void FakeAllocator::ClearFaults() {
    std::lock_guard lock(mutex_);
    refuseCountdown_ = 0;
    refuseAll_ = false;
}

}  // namespace kri::test
