/*
 * Compiles a pattern into a node tree under root_ and matches text against it. Compile rewrites
 * shorthands, marks segments, then parses; Search and MatchAt both go through MatcherFor and
 * Attempt, sharing runs_ and captures_, so one object cannot serve two searches at once.
 */
#include "regex/regex.h"

#include <string_view>

#include "regex/regex_parse.h"
#include "regex/regex_segment.h"
#include "regex/regex_substitute.h"

KRIRegex::KRIRegex() : root_(0) {}

KRIRegex::~KRIRegex() = default;

std::int32_t KRIRegex::Compile(const KRIString& pattern) {
    KRIString marked;
    const std::int32_t segmented = kri::MarkSegments(kri::SubstituteShorthands(pattern), marked);
    if (segmented != 0) return segmented;
    kri::RegexParser parser(root_);
    if (!parser.Build(std::string_view(marked.CStr(), marked.Length()))) return -1;
    // One entry for each node of the tree, so this has to follow Build.
    runs_.resize(parser.NodeCount());
    return 0;
}

bool KRIRegex::Search(const KRIString& text, std::uint32_t start) {
    kri::RegexRepeatEnds ends(root_, text.Length());
    kri::RegexMatcher matcher = MatcherFor(text, &ends);
    // Stops before the end of the text, so an empty text never matches, even for a pattern that
    // could match nothing.
    for (std::uint32_t position = start; position < text.Length(); ++position)
        if (Attempt(matcher, position)) return true;
    return false;
}

bool KRIRegex::MatchAt(const KRIString& text, std::uint32_t position) {
    kri::RegexMatcher matcher = MatcherFor(text);
    return Attempt(matcher, position);
}

KRIString KRIRegex::Dump() const {
    KRIString out;
    root_.Dump(out);
    return out;
}

kri::RegexMatcher KRIRegex::MatcherFor(const KRIString& text, kri::RegexRepeatEnds* ends) {
    kri::RegexMatcher::ClearRuns(runs_.data(), std::uint32_t(runs_.size()));
    return kri::RegexMatcher(text, captures_, runs_.data(), ends);
}

bool KRIRegex::Attempt(kri::RegexMatcher& matcher, std::uint32_t position) {
    // Empty until a Compile has succeeded, so an uncompiled regex matches nowhere.
    if (runs_.empty()) return false;
    const std::int64_t length = matcher.Match(root_, position);
    if (length < 0) return false;
    captures_[0] = {position, std::uint32_t(length)};
    return true;
}
