// libFuzzer target for the regular-expression compiler and matcher on long inputs (its
// options file allows inputs above 100,000 bytes and sets a time-out that a matcher
// slower than linear in the text runs into). The input's first line is the pattern, the
// rest (after the line feed) the text. Beyond finding crashes, hangs and reads outside a
// text, it checks what must hold for every pattern:
//   - a pattern that fails to compile matches nothing;
//   - a match lies inside the text, and so does every capture row;
//   - the search finds the leftmost position: the same pattern matched afresh at earlier
//     positions fails, and at the position found gives the same length, so what a search
//     remembers between positions never changes a result. Trying every earlier position
//     would cost the text's length squared, so it tries the first ones and as many
//     spread over the rest as kMaxWork allows.
// One match costs up to the text's length times the pattern's, so an input whose product
// is above kMaxWork is only compiled: that cost is the matcher's stated bound, not a
// fault, and would only run into the time-out.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "regex/regex.h"

namespace {

constexpr std::uint64_t kMaxWork = std::uint64_t(1) << 26;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

bool InsideText(const KRIRegexCapture& capture, const KRIString& text) {
    return capture.start <= text.Length() && capture.length <= text.Length() - capture.start;
}

// `work` is one match's bound, (pattern length + 1) x (text length + 1).
void CheckSearch(KRIRegex& regex, const KRIString& text, std::uint64_t work) {
    const bool found = regex.Search(text, 0);
    for (std::uint32_t row = 1; row < KRIRegex::kCaptureRows; ++row)
        Require(InsideText(regex.Capture(row), text));
    if (!found) return;
    const KRIRegexCapture match = regex.Capture(0);
    Require(InsideText(match, text));
    const std::uint32_t checks = std::uint32_t(std::min<std::uint64_t>(64, kMaxWork / work + 1));
    const std::uint32_t step = match.start / checks + 1;
    for (std::uint32_t position = 0; position < match.start;
         position += position < checks ? 1 : step)
        Require(!regex.MatchAt(text, position));
    Require(regex.MatchAt(text, match.start));
    Require(regex.Capture(0).length == match.length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > UINT32_MAX) return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    const char* newline = static_cast<const char*>(std::memchr(bytes, '\n', size));
    const std::size_t patternLength = newline ? std::size_t(newline - bytes) : size;
    const KRIString pattern(bytes, std::uint32_t(patternLength));
    const KRIString text =
        newline ? KRIString(newline + 1, std::uint32_t(size - patternLength - 1)) : KRIString();

    KRIRegex regex;
    if (regex.Compile(pattern) != 0) {
        Require(!regex.Search(text, 0));
        return 0;
    }
    Require(!regex.Dump().IsEmpty());
    const std::uint64_t work = std::uint64_t(patternLength + 1) * (text.Length() + 1);
    if (work > kMaxWork) return 0;
    CheckSearch(regex, text, work);
    return 0;
}
