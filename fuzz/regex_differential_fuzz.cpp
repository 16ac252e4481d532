// libFuzzer target that holds the module's pattern compiler and matcher against the plain
// reference reading of the dialect (regex_reference.h). The input's first line is the
// pattern, the rest the text. Both must agree on whether the pattern compiles and, when it
// does, on a search from the first byte, a search from the middle and a match at the
// first byte: found or not, where, how long, and every capture row afterwards (the rows
// keep what earlier calls wrote, so the calls run in the same order on both).
//
// The reference is slow by design, so this target runs on short inputs (its options file
// sets -max_len); regex_fuzz.cpp covers long ones.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "regex/regex.h"
#include "regex_reference.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

void RequireSameRows(const KRIRegex& ours, const reference::Pattern& theirs) {
    for (std::uint32_t row = 0; row < KRIRegex::kCaptureRows; ++row) {
        Require(ours.Capture(row).start == theirs.Row(row).start);
        Require(ours.Capture(row).length == theirs.Row(row).length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view pattern = input.substr(0, newline);
    const std::string_view text =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    const KRIString ourText(text.data(), std::uint32_t(text.size()));

    KRIRegex ours;
    reference::Pattern theirs;
    const bool compiled =
        ours.Compile(KRIString(pattern.data(), std::uint32_t(pattern.size()))) == 0;
    Require(compiled == theirs.Compile(pattern));
    if (!compiled) return 0;

    const std::uint32_t middle = std::uint32_t(text.size() / 2);
    Require(ours.Search(ourText, 0) == theirs.Search(text, 0));
    RequireSameRows(ours, theirs);
    Require(ours.Search(ourText, middle) == theirs.Search(text, middle));
    RequireSameRows(ours, theirs);
    Require(ours.MatchAt(ourText, 0) == theirs.MatchAt(text, 0));
    RequireSameRows(ours, theirs);
    return 0;
}
