// The module's replacement of the global allocation operators, linked into the shared
// module only: every object the module creates comes from AllocateBlock. The version
// script keeps these definitions private, so the host process's own allocations never
// pass through them. A refused allocation raises KRIObject::MemoryAllocationFailure,
// which the entry point catches.
#include <cstddef>
#include <new>

#include "foundation/memory.h"
#include "foundation/object.h"

namespace {

void* Allocate(std::size_t n) {
    void* block = kri::AllocateBlock(n);
    if (!block) throw KRIObject::MemoryAllocationFailure();
    return block;
}

void* AllocateOrNull(std::size_t n) noexcept {
    try {
        return kri::AllocateBlock(n);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return AllocateOrNull(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return AllocateOrNull(n); }
void operator delete(void* p) noexcept { kri::ReleaseBlock(p); }
void operator delete[](void* p) noexcept { kri::ReleaseBlock(p); }
void operator delete(void* p, std::size_t) noexcept { kri::ReleaseBlock(p); }
void operator delete[](void* p, std::size_t) noexcept { kri::ReleaseBlock(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { kri::ReleaseBlock(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { kri::ReleaseBlock(p); }
