// Module-wide memory: every allocation the module makes goes through AllocateBlock and
// ReleaseBlock. Blocks come from the host's allocator pair once 'MIni' installed it, from
// the C runtime heap before that. Each block carries an origin marker just before the
// caller's bytes, so it is always released to the allocator it came from, also when it
// was obtained before the host pair was installed.
//
// The marker sits in a header as wide as the strictest fundamental alignment, so the
// caller's bytes keep the alignment of the underlying allocator (a one-byte header would
// leave every object misaligned).
//
// Thread rules: SetHostAllocator is called once, on the host's initialisation call,
// before any other thread runs module code; AllocateBlock and ReleaseBlock may then be
// called from any thread (their thread safety is that of the underlying allocators).
#pragma once

#include <cstddef>
#include <cstdint>

namespace kri {

// The allocator pair the host hands over at 'MIni', in the C calling convention of the
// host's callbacks: allocate returns a block of at least the given byte count or null;
// release takes back a block that allocate returned.
extern "C" {
typedef void* (*HostAllocate)(std::uintptr_t byteCount);
typedef void (*HostRelease)(void* block);
}

// Origin markers stored in the byte before each caller block.
inline constexpr std::uint8_t kHostBlockMarker = 0x55;
inline constexpr std::uint8_t kHeapBlockMarker = 0xAA;

// Returns n usable bytes, or null when the host's allocator refuses.
// Raises KRIObject::MemoryAllocationFailure when the C runtime heap refuses.
void* AllocateBlock(std::size_t n);

// Releases a block from AllocateBlock to the allocator it came from; null is ignored.
void ReleaseBlock(void* block);

// Installs the host's allocator pair. A pair with a missing entry is not installed, so
// no host block is ever left without a way back to the host.
void SetHostAllocator(HostAllocate allocate, HostRelease release);

// The number of bytes AllocateBlock adds in front of each block.
std::size_t BlockHeaderSize();

}  // namespace kri
