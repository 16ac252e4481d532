// libFuzzer target for the regular-expression compiler and matcher. The input's first
// line is the pattern, the rest (after the line feed) the text. Beyond finding crashes,
// hangs and reads outside a text, it checks what must hold for every pattern:
//   - a pattern that fails to compile matches nothing;
//   - a match lies inside the text, and so does every capture row;
//   - the search finds the leftmost position: the same pattern matched afresh at each
//     earlier position fails, and at the position found gives the same length (the runs
//     a search remembers between positions never change a result).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "regex/regex.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

bool InsideText(const KRIRegexCapture& capture, const KRIString& text) {
    return capture.start <= text.Length() && capture.length <= text.Length() - capture.start;
}

void CheckSearch(KRIRegex& regex, const KRIString& text) {
    const bool found = regex.Search(text, 0);
    for (std::uint32_t row = 1; row < KRIRegex::kCaptureRows; ++row) Require(InsideText(regex.Capture(row), text));
    if (!found) return;
    const KRIRegexCapture match = regex.Capture(0);
    Require(InsideText(match, text));
    for (std::uint32_t position = 0; position < match.start; ++position) Require(!regex.MatchAt(text, position));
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
    const KRIString text = newline ? KRIString(newline + 1, std::uint32_t(size - patternLength - 1)) : KRIString();

    KRIRegex regex;
    if (regex.Compile(pattern) != 0) {
        Require(!regex.Search(text, 0));
        return 0;
    }
    Require(!regex.Dump().IsEmpty());
    CheckSearch(regex, text);
    return 0;
}
