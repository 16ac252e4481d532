#include "regex/regex_segment.h"

#include <algorithm>
#include <string_view>

namespace kri {
namespace {

class Segmenter {
 public:
    Segmenter(std::string_view text, KRIString& marked) : text_(text), marked_(marked) {}

    std::int32_t Run();

 private:
    // Closes the bracket expression or group whose ']' or ')' is at i: copies it and a
    // following quantifier (one of `singles`, or a brace form), then the marker. Returns
    // false for a brace form without '}'. Leaves i on the last byte taken.
    bool Close(std::size_t& i, std::string_view singles, char marker);
    void OpenGroup();
    std::int32_t FailureAt(std::size_t position) const;

    std::string_view text_;
    KRIString& marked_;
    bool inBracket_ = false;
    bool inGroup_ = false;
    std::uint32_t bracketAt_ = 0;  // position of the open '[' in the marked text
};

std::int32_t Segmenter::Run() {
    for (std::size_t i = 0; i < text_.size(); ++i) {
        const char c = text_[i];
        if (inBracket_) {
            if (c != ']' || marked_.Length() == bracketAt_ + 1) {
                marked_ += c;
                continue;
            }
            if (!Close(i, "*+?", kBracketMarker)) return FailureAt(marked_.Length());
            inBracket_ = false;
        } else if (c == '[') {
            marked_ += kBracketMarker;
            bracketAt_ = marked_.Length();
            marked_ += c;
            inBracket_ = true;
        } else if (c == '(') {
            if (inGroup_) return FailureAt(marked_.Length());
            OpenGroup();
        } else if (c == ')' && inGroup_) {
            if (!Close(i, "$*+?", kGroupMarker)) return FailureAt(marked_.Length());
            inGroup_ = false;
        } else {
            marked_ += c;
        }
    }
    if (inBracket_) return FailureAt(bracketAt_);
    if (inGroup_) return FailureAt(marked_.Length());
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
    marked_.Append(text_.data() + i, std::uint32_t(last - i + 1));
    marked_ += marker;
    i = last;
    return true;
}

// The marker goes before a '^' that directly precedes the '(', so the anchor stays with
// the group.
void Segmenter::OpenGroup() {
    const std::uint32_t length = marked_.Length();
    if (length != 0 && marked_.CharAt(length - 1) == '^') {
        marked_.SetCharAt(length - 1, kGroupMarker);
        marked_ += '^';
    } else {
        marked_ += kGroupMarker;
    }
    marked_ += '(';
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
    const std::size_t openers = std::count(view.begin(), view.end(), '[') + std::count(view.begin(), view.end(), '(');
    marked.Clear();
    marked.Reserve(std::uint32_t(std::min<std::uint64_t>(view.size() + 2 * std::uint64_t(openers), UINT32_MAX - 64)));
    return Segmenter(view, marked).Run();
}

}  // namespace kri
