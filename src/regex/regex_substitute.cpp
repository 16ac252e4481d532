#include "regex/regex_substitute.h"

#include <cstdint>
#include <string_view>

namespace kri {
namespace {

struct Substitution {
    std::string_view text;
    std::string_view replacement;
};

// In this order; an empty replacement drops the class name.
constexpr Substitution kSubstitutions[] = {
    {"[:alpha:]", "[A-Za-z]"},
    {"[:alnum:]", "[0-9A-Za-z]"},
    {"[:blank:]", ""},
    {"[:cntrl:]", ""},
    {"[:digit:]", "[0-9]"},
    {"[:graph:]", ""},
    {"[:lower:]", "[a-z]"},
    {"[:print:]", ""},
    {"[:punct:]", ""},
    {"[:space:]", ""},
    {"[:upper:]", "[A-Z]"},
    {"[:xdigit:]", ""},
    {"\\c", "[A-Za-z]"},
    {"\\C", "[^A-Za-z]"},
    {"\\d", "[0-9]"},
    {"\\D", "[^0-9]"},
    {"\\s", "[ \\f\\t\\v]"},
    {"\\S", "[^ \\f\\t\\v]"},
    {"\\w", "[A-Za-z0-9 _]"},
    {"\\W", "[^A-Za-z0-9 _]"},
    {"\\f", "\f"},
    {"\\n", "\n"},
    {"\\r", "\r"},
    {"\\t", "\t"},
    {"\\v", "\v"},
};

std::string_view View(const KRIString& text) { return {text.CStr(), text.Length()}; }

// Replaces the occurrences of one row from left to right without overlap, building the
// result once at its final size (replacing in place would move the tail every time).
void ReplaceEvery(KRIString& text, const Substitution& row) {
    const std::string_view view = View(text);
    const std::size_t first = view.find(row.text);
    if (first == std::string_view::npos) return;
    std::uint64_t size = view.size();
    for (std::size_t at = first; at != std::string_view::npos; at = view.find(row.text, at + row.text.size()))
        size = size - row.text.size() + row.replacement.size();
    if (size > UINT32_MAX - 64) throw KRIObject::MemoryAllocationFailure();

    KRIString result;
    result.Reserve(std::uint32_t(size));
    std::size_t done = 0;
    for (std::size_t at = first; at != std::string_view::npos; at = view.find(row.text, done)) {
        result.Append(view.data() + done, std::uint32_t(at - done));
        result.Append(row.replacement.data(), std::uint32_t(row.replacement.size()));
        done = at + row.text.size();
    }
    result.Append(view.data() + done, std::uint32_t(view.size() - done));
    text = result;
}

}  // namespace

KRIString SubstituteShorthands(const KRIString& pattern) {
    KRIString text(pattern);
    for (const Substitution& row : kSubstitutions) ReplaceEvery(text, row);
    return text;
}

}  // namespace kri
