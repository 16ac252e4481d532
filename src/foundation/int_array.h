// KRIIntArray: a growable array of signed 32-bit integers, in which a KRIDelimitedList
// keeps the positions of its items. There is no spare capacity: every growth takes a
// block of exactly the new count and copies the old elements into it.
//
// Thread rules: an array is used by one thread at a time. Intentionally copyable.
#pragma once

#include <cstdint>

#include "foundation/buffer.h"
#include "foundation/object.h"

class KRIIntArray : public KRIObject {
 public:
    KRIIntArray() = default;
    KRIIntArray(const KRIIntArray&) = default;
    KRIIntArray& operator=(const KRIIntArray&) = default;
    ~KRIIntArray() override = default;

    // The count becomes n; growing keeps the old elements and leaves the new ones
    // unspecified. Raises KRIObject::MemoryAllocationFailure when no block can be had.
    void SetCount(std::uint32_t n);
    // Element i; when i is at or beyond the count the array first grows to i + 1 elements.
    std::int32_t& At(std::uint32_t i);
    // REQUIRES: i < Count().
    std::int32_t operator[](std::uint32_t i) const { return Elements()[i]; }
    // Inserts value before position; a position at or beyond the count (UINT32_MAX, say)
    // appends it.
    void InsertAt(std::int32_t value, std::uint32_t position);
    std::uint32_t Count() const { return elements_.Size() / sizeof(std::int32_t); }

 protected:
    // At grows through this, so that element index exists.
    virtual void GrowToInclude(std::uint32_t index);

 private:
    std::int32_t* Elements() { return reinterpret_cast<std::int32_t*>(elements_.Data()); }
    const std::int32_t* Elements() const {
        return reinterpret_cast<const std::int32_t*>(elements_.Data());
    }

    KRIBuffer elements_;  // Count() elements, null while empty
};
