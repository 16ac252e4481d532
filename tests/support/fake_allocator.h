// FakeAllocator: the host's allocator pair as a test host hands it to the module, with
// counters that show leaks, foreign releases and the module's handling of refusals.
//
// The module keeps the pair it received at 'MIni' for ever, across every test of a
// process, so there is one process-wide allocator: Allocate and Release are plain
// functions usable as the request block's KRIAllocate and KRIRelease entries, and they
// route to Instance(). Counters are process-wide too; tests compare them before and after.
//
// Thread rules: every member is safe to call from any thread (mail threads allocate).
#pragma once

#include <cstddef>
#include <mutex>
#include <unordered_set>

#include "host/request.h"

namespace kri::test {

class FakeAllocator {
 public:
    // The one allocator of the process; never destroyed, so the module's static objects
    // may still release their blocks while the process exits.
    static FakeAllocator& Instance();

    // The entries placed in KRIRequest::allocate and KRIRequest::release.
    static void* KRI_HOSTCALL Allocate(KRIWord byteCount) noexcept;
    static void KRI_HOSTCALL Release(void* block) noexcept;

    FakeAllocator(const FakeAllocator&) = delete;
    FakeAllocator& operator=(const FakeAllocator&) = delete;

    // Blocks handed out and not yet released.
    std::size_t LiveBlocks() const;
    // Every allocation granted since the process started.
    std::size_t TotalAllocations() const;
    // Every allocation request refused since the process started.
    std::size_t Refusals() const;
    // Releases of null, of blocks never handed out, or of blocks already released. Such
    // blocks are left alone; the count must stay 0.
    std::size_t ForeignReleases() const;

    // Refuses (answers null to) the nth allocation request from now on, counting from 1;
    // 0 cancels a pending refusal.
    void RefuseAllocation(std::size_t nth);
    // While on, every allocation request is refused.
    void RefuseAll(bool refuse);
    // Cancels both kinds of refusal.
    void ClearFaults();

 private:
    FakeAllocator() = default;
    void* Grant(std::size_t byteCount);
    void TakeBack(void* block);
    bool RefusesNext();  // REQUIRES: mutex_ held.

    mutable std::mutex mutex_;
    std::unordered_set<void*> live_;
    std::size_t total_ = 0;
    std::size_t refused_ = 0;
    std::size_t foreign_ = 0;
    std::size_t refuseCountdown_ = 0;  // 0: none pending; 1: refuse the next request
    bool refuseAll_ = false;
};

}  // namespace kri::test
