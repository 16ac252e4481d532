#include "foundation/int_array.h"

#include <cstring>

namespace {

// The largest count whose bytes a 32-bit size can hold.
constexpr std::uint32_t kMaxCount = UINT32_MAX / sizeof(std::int32_t);

}  // namespace

void KRIIntArray::SetCount(std::uint32_t n) {
    if (n > kMaxCount) throw KRIObject::MemoryAllocationFailure();
    elements_.Resize(n * std::uint32_t(sizeof(std::int32_t)), KRIBuffer::kKeep);
}

std::int32_t& KRIIntArray::At(std::uint32_t i) {
    if (i >= Count()) GrowToInclude(i);
    return Elements()[i];
}

void KRIIntArray::GrowToInclude(std::uint32_t index) {
    if (index >= kMaxCount) throw KRIObject::MemoryAllocationFailure();
    SetCount(index + 1);
}

void KRIIntArray::InsertAt(std::int32_t value, std::uint32_t position) {
    const std::uint32_t count = Count();
    if (position > count) position = count;
    SetCount(count + 1);
    std::int32_t* elements = Elements();
    std::memmove(elements + position + 1, elements + position,
                 (count - position) * sizeof(std::int32_t));
    elements[position] = value;
}
