#include "foundation/buffer.h"

#include <cstring>

#include "foundation/memory.h"

KRIBuffer::KRIBuffer(std::uint32_t size, std::uint32_t flags) { Resize(size, flags); }

KRIBuffer::KRIBuffer(const KRIBuffer& other) : KRIObject() { *this = other; }

KRIBuffer& KRIBuffer::operator=(const KRIBuffer& other) {
    if (this == &other) return *this;
    Resize(other.size_);
    if (other.size_ != 0) std::memcpy(data_, other.data_, other.size_);
    return *this;
}

KRIBuffer::~KRIBuffer() { kri::ReleaseBlock(data_); }

std::uint8_t* KRIBuffer::Resize(std::uint32_t n, std::uint32_t flags) {
    if (n > size_) {
        auto* block = static_cast<std::uint8_t*>(kri::AllocateBlock(n));
        if (!block) throw KRIObject::MemoryAllocationFailure();
        std::uint32_t kept = 0;
        if ((flags & kKeep) && data_) {
            std::memcpy(block, data_, size_);
            kept = size_;
        }
        if (flags & kZero) std::memset(block + kept, 0, n - kept);
        kri::ReleaseBlock(data_);
        data_ = block;
    }
    size_ = n;
    return data_;
}
