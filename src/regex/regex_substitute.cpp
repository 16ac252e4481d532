#include "regex/regex_substitute.h"

#include <cstdint>
#include <iterator>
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

constexpr std::size_t kClassNameRows = 12;

std::string_view View(const KRIString& text) { return {text.CStr(), text.Length()}; }

bool IsShorthandLetter(char c) {
    for (std::size_t row = kClassNameRows; row < std::size(kSubstitutions); ++row)
        if (kSubstitutions[row].text[1] == c) return true;
    return false;
}

bool HasShorthand(std::string_view text) {
    for (std::size_t at = text.find('\\'); at != std::string_view::npos && at + 1 < text.size();
         at = text.find('\\', at + 1))
        if (IsShorthandLetter(text[at + 1])) return true;
    return false;
}

// Replaces the occurrences of one row from left to right without overlap, building the
// result once at its final size (replacing in place would move the tail every time).
void ReplaceEvery(KRIString& text, const Substitution& row) {
    const std::string_view view = View(text);
    const std::size_t first = view.find(row.text);
    if (first == std::string_view::npos) return;
    std::uint64_t size = view.size();
    for (std::size_t at = first; at != std::string_view::npos;
         at = view.find(row.text, at + row.text.size()))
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
    // The class-name rows can only apply to a text with "[:"; their output holds no
    // "[:" of its own.
    if (View(text).find("[:") != std::string_view::npos)
        for (std::size_t row = 0; row < kClassNameRows; ++row)
            ReplaceEvery(text, kSubstitutions[row]);
    // The shorthand rows can only apply to a backslash followed by one of their letters,
    // which the class-name rows may have brought together by removing a name between.
    if (HasShorthand(View(text)))
        for (std::size_t row = kClassNameRows; row < std::size(kSubstitutions); ++row)
            ReplaceEvery(text, kSubstitutions[row]);
    return text;
}

}  // namespace kri
