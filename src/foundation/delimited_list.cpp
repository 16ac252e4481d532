#include "foundation/delimited_list.h"

KRIDelimitedList::KRIDelimitedList(const KRIString& text, const KRIString& delimiter,
                                   std::uint32_t flags) {
    if (text.IsEmpty() || delimiter.IsEmpty()) return;
    text_ = text;
    delimiter_ = delimiter;
    // Calls visit(item, start) for every item and returns the count. The list walks the
    // text twice, counting and then storing, so that the array is sized once and a long
    // list splits in linear time.
    const auto walk = [&](auto visit) {
        std::uint32_t item = 0, start = 0, found = 0;
        for (;;) {
            visit(item++, start);
            if (!text_.Find(delimiter_, start, UINT32_MAX, flags & kri::kCaseless, found))
                return item;
            start = found + delimiter_.Length();
        }
    };
    starts_.SetCount(walk([](std::uint32_t, std::uint32_t) {}));
    walk([this](std::uint32_t item, std::uint32_t start) {
        starts_.At(item) = std::int32_t(start);
    });
}

KRIString KRIDelimitedList::Item(std::uint32_t i) const {
    const std::uint32_t count = Count();
    if (i >= count) return KRIString();
    if (count == 1) return text_;
    const std::uint32_t start = std::uint32_t(starts_[i]);
    if (i == count - 1) return text_.Substring(start);
    return text_.Substring(start, std::uint32_t(starts_[i + 1]) - delimiter_.Length() - start);
}
