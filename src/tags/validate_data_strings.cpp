/*
 * Scans the bytes of a text through string views and, for patterns, compiles and runs a regular
 * expression on each call. IsValidUrl refuses on a forbidden byte or a script scheme first, so a
 * text with an unlisted scheme has passed both refusals before it is accepted. Its mailto branch
 * shares one test with IsValidEmailAddress.
 */
#include "tags/validate_data_strings.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "regex/regex.h"
#include "tags/validate_data_url_scheme.h"

namespace kri {
namespace {

std::string_view View(const KRIString& text) { return {text.CStr(), text.Length()}; }

// The prefix must be in lower case, because only the text is folded.
bool StartsCaseless(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (ToLowerByte(text[i]) != prefix[i]) return false;
    return true;
}

bool Contains(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

// What follows the first occurrence of `separator`.
std::string_view After(std::string_view text, std::string_view separator) {
    // The separator must occur in the text: npos plus its size would wrap to a small offset.
    // IsValidUrl matches a prefix that holds it first.
    return text.substr(text.find(separator) + separator.size());
}

bool HasOneAtWithDotAfter(std::string_view text) {
    const std::size_t at = text.find('@');
    return at != std::string_view::npos && std::count(text.begin(), text.end(), '@') == 1 &&
           Contains(text.substr(at + 1), '.');
}

}  // namespace

bool IsValidUrl(const KRIString& data) {
    const std::string_view text = View(data);
    if (text.find_first_of(" <>#%{}|\\~[]'\"") != std::string_view::npos) return false;
    if (NamesScriptScheme(data)) return false;
    for (const std::string_view scheme : {"http://", "https://", "ftp://", "file://", "nntp://"}) {
        if (!StartsCaseless(text, scheme)) continue;
        const std::string_view rest = After(text, "://");
        const std::size_t slash = rest.find('/');
        return slash != std::string_view::npos && Contains(rest.substr(0, slash), '.');
    }
    if (StartsCaseless(text, "mailto:")) return HasOneAtWithDotAfter(After(text, ":"));
    if (StartsCaseless(text, "news:")) return Contains(After(text, ":"), '.');
    return true;
}

bool IsValidEmailAddress(const KRIString& data) { return HasOneAtWithDotAfter(View(data)); }

PatternOutcome MatchWhole(const KRIString& data, const KRIString& pattern) {
    KRIRegex regex;
    if (regex.Compile(pattern) != 0) return PatternOutcome::kDoesNotCompile;
    // A whole match starts at the first byte, so that is the one position to try.
    const bool whole = regex.MatchAt(data, 0) && regex.Capture(0).length == data.Length();
    return whole ? PatternOutcome::kWhollyMatched : PatternOutcome::kNotWhollyMatched;
}

}  // namespace kri
