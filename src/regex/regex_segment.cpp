#include "regex/regex_segment.h"

#include <algorithm>
#include <string_view>

namespace kri {
namespace {

// Copies the text into `out` with the markers inserted. `out` has room for the text and
// two markers for every '[' and '(' of it.
class Segmenter {
 public:
    Segmenter(std::string_view text, char* out) : text_(text), out_(out) {}

    std::int32_t Run();
    std::uint32_t Length() const { return length_; }

 private:
    void Put(char c) { out_[length_++] = c; }
    // Closes the bracket expression or group whose ']' or ')' is at i: copies it and a
    // following quantifier (one of `singles`, or a brace form), then the marker. Returns
    // false for a brace form without '}'. Leaves i on the last byte taken.
    bool Close(std::size_t& i, std::string_view singles, char marker);
    void OpenGroup();
    std::int32_t FailureAt(std::size_t position) const;

    std::string_view text_;
    char* out_;
    std::uint32_t length_ = 0;
    bool inBracket_ = false;
    bool inGroup_ = false;
    std::uint32_t bracketAt_ = 0;  // position of the open '[' in the marked text
};

std::int32_t Segmenter::Run() {
    for (std::size_t i = 0; i < text_.size(); ++i) {
        const char c = text_[i];
        if (inBracket_) {
            if (c != ']' || length_ == bracketAt_ + 1) {
                Put(c);
                continue;
            }
            if (!Close(i, "*+?", kBracketMarker)) return FailureAt(length_);
            inBracket_ = false;
        } else if (c == '[') {
            Put(kBracketMarker);
            bracketAt_ = length_;
            Put(c);
            inBracket_ = true;
        } else if (c == '(') {
            if (inGroup_) return FailureAt(length_);
            OpenGroup();
        } else if (c == ')' && inGroup_) {
            if (!Close(i, "$*+?", kGroupMarker)) return FailureAt(length_);
            inGroup_ = false;
        } else {
            Put(c);
        }
    }
    if (inBracket_) return FailureAt(bracketAt_);
    if (inGroup_) return FailureAt(length_);
    return 0;
}

bool Segmenter::Close(std::size_t& i, std::string_view singles, char marker) {
    std::size_t last = i;
    if (i + 1 < text_.size()) {
        const char next = text_[i + 1];
        if (singles.find(next) != std::string_view::npos) {
            last = i + 1;
        } else if (next == '{') {
            last = text_.find('}', i + 1);
            if (last == std::string_view::npos) return false;
        }
    }
    for (; i <= last; ++i) Put(text_[i]);
    Put(marker);
    i = last;
    return true;
}

// The marker goes before a '^' that directly precedes the '(', so the anchor stays with
// the group.
void Segmenter::OpenGroup() {
    if (length_ != 0 && out_[length_ - 1] == '^') {
        out_[length_ - 1] = kGroupMarker;
        Put('^');
    } else {
        Put(kGroupMarker);
    }
    Put('(');
    inGroup_ = true;
}

// Every failure lies after at least one byte of the marked text (a marker or a '[' or
// '('), so the position is never 0; it is capped to stay positive in 32 bits.
std::int32_t Segmenter::FailureAt(std::size_t position) const {
    return std::int32_t(std::clamp<std::size_t>(position, 1, INT32_MAX));
}

}  // namespace

std::int32_t MarkSegments(const KRIString& text, KRIString& marked) {
    const std::string_view view(text.CStr(), text.Length());
    const std::uint64_t room =
        view.size() + 2 * std::uint64_t(std::count(view.begin(), view.end(), '[') +
                                        std::count(view.begin(), view.end(), '('));
    if (room > UINT32_MAX - 64) throw KRIObject::MemoryAllocationFailure();
    marked.Clear();
    Segmenter segmenter(view, marked.GetBuffer(std::uint32_t(room)));
    const std::int32_t result = segmenter.Run();
    marked.ReleaseBuffer(std::int32_t(segmenter.Length()));
    return result;
}

}  // namespace kri
