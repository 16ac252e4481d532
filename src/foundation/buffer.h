// KRIBuffer: an owned run of bytes from AllocateBlock, the unit in which the encodings,
// the cipher code and the host service calls pass bytes. There is no spare capacity: a
// resize beyond the current size always takes a new block, a shrinking one keeps it.
//
// Thread rules: a buffer is used by one thread at a time. Intentionally copyable.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/object.h"

class KRIBuffer : public KRIObject {
 public:
    // Resize flags.
    static constexpr std::uint32_t kZero = 1;  // bytes not taken from the old block become 0
    static constexpr std::uint32_t kKeep = 2;  // the old bytes are kept at the front

    KRIBuffer() = default;
    explicit KRIBuffer(std::uint32_t size, std::uint32_t flags = 0);
    KRIBuffer(const KRIBuffer& other);
    KRIBuffer& operator=(const KRIBuffer& other);
    ~KRIBuffer() override;

    // Sets the size to n, taking a new block when n exceeds the size. Returns Data().
    // Raises KRIObject::MemoryAllocationFailure when no block can be had.
    std::uint8_t* Resize(std::uint32_t n, std::uint32_t flags = 0);

    std::uint8_t* Data() { return data_; }
    const std::uint8_t* Data() const { return data_; }
    std::uint32_t Size() const { return size_; }
    // REQUIRES: i < Size().
    std::uint8_t ByteAt(std::uint32_t i) const { return data_[i]; }

 private:
    std::uint8_t* data_ = nullptr;
    std::uint32_t size_ = 0;
};
