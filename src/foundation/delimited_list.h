// KRIDelimitedList: a text cut into the items that a delimiter separates (date templates,
// file paths, URL parts, mail parameters, validation formats, pattern pieces). The
// delimiter's occurrences are taken left to right without overlap, so k of them give
// k + 1 items, any of which may be empty; an empty text or delimiter gives no items.
//
// Thread rules: a list is used by one thread at a time. Intentionally copyable.
#pragma once

#include <cstdint>

#include "foundation/int_array.h"
#include "foundation/object.h"
#include "foundation/text_string.h"

class KRIDelimitedList : public KRIObject {
 public:
    KRIDelimitedList() = default;
    // Splits text at once; flags kri::kCaseless matches the delimiter without regard to
    // the case of ASCII letters.
    KRIDelimitedList(const KRIString& text, const KRIString& delimiter, std::uint32_t flags = 0);
    KRIDelimitedList(const KRIDelimitedList&) = default;
    KRIDelimitedList& operator=(const KRIDelimitedList&) = default;
    ~KRIDelimitedList() override = default;

    std::uint32_t Count() const { return starts_.Count(); }
    // Item i, or the empty text when i is at or beyond the count.
    KRIString Item(std::uint32_t i) const;

 private:
    KRIString text_;
    KRIString delimiter_;
    // Where each item begins in text_; consecutive starts differ by the item's length
    // plus the delimiter's.
    KRIIntArray starts_;
};
