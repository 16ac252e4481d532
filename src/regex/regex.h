// KRIRegex: a pattern in the module's own regular-expression dialect, compiled to a tree
// of KRIRegexNode (regex_node.h), and the search that matches it against texts
// (regex_match.h). kriValidateData checks values with it.
//
// Compiling runs three passes over a copy of the pattern: substitution of class names
// and shorthands (regex_substitute.h), marking of bracket expressions and groups
// (regex_segment.h), and building of the tree (regex_parse.h).
//
// The dialect:
//   atoms        a byte; '.' (any byte but CR and LF); '\' before one of \ [ ] ( ) ^ $ + *
//                ? { } . for that byte; [set] and [^set] with ranges a-z
//   shorthands   \d \D \w \W (the space is a word byte) \s \S (space, tab, form feed,
//                vertical tab) \c \C (letters) \f \n \r \t \v; the class names [:alpha:]
//                [:alnum:] [:digit:] [:lower:] [:upper:] standing alone, without an
//                enclosing bracket; the other POSIX class names stand for nothing
//   quantifiers  * + ? {n} {n,} {,m} {n,m}, numbers capped at 255
//   structure    one level of groups (...); one '|' per group or per stretch between
//                groups; '^' at the start and '$' at the end of a group or a stretch
// Not supported: nested groups; more than one '|' in a group or a stretch, or an
// alternation across a group ("a|(b)|c" is the alternation "a|", the group, then "|c");
// escapes inside brackets (only the shorthands, replaced first, work there); ',' outside
// brackets; more than nine groups; a bracket expression split by '|'; back-references,
// lazy or possessive quantifiers, look-around and Unicode classes. Where the text cannot
// be read otherwise, the compile fails.
//
// Matching is greedy and never backtracks (see regex_match.h), so one match at one
// position takes time linear in the text for every pattern and stack space that does not
// grow with the text. Search tries each start position in turn and so may cost the text
// length times that; a match anchored at one position (MatchAt) never does.
//
// Thread rules: built and used by one thread, then destroyed; nothing is shared.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/kri_object.h"
#include "foundation/text_string.h"
#include "regex/regex_match.h"
#include "regex/regex_node.h"

class KRIRegex : public KRIObject {
 public:
    // Row 0 holds the match found; row n the last match of group n.
    static constexpr std::uint32_t kCaptureRows = 10;

    // An empty pattern that matches nothing; the capture table is zero.
    KRIRegex();
    ~KRIRegex() override;
    KRIRegex(const KRIRegex&) = delete;
    KRIRegex& operator=(const KRIRegex&) = delete;

    // 0 on success; a positive position in the marked pattern when the bracket
    // expressions and groups do not pair up; -1 for any other malformed pattern.
    // REQUIRES: called at most once. After a failure the pattern matches nothing.
    std::int32_t Compile(const KRIString& pattern);

    // Finds the leftmost position from `start` on where the pattern matches: true and
    // the match in capture row 0, or false (also when start is at or beyond the end).
    bool Search(const KRIString& text, std::uint32_t start);
    // Whether the pattern matches at exactly `position`; the match goes to row 0.
    bool MatchAt(const KRIString& text, std::uint32_t position);

    // REQUIRES: row < kCaptureRows.
    const KRIRegexCapture& Capture(std::uint32_t row) const { return captures_[row]; }

    // The compact text form of the tree (KRIRegexNode::Dump), for tests.
    KRIString Dump() const;

 private:
    // Prepares the per-node state of a search in a new text.
    kri::RegexMatcher MatcherFor(const KRIString& text);
    bool Attempt(kri::RegexMatcher& matcher, std::uint32_t position);

    KRIRegexNode root_;
    KRIRegexCapture captures_[kCaptureRows];
    std::vector<KRIRegexRun> runs_;  // one per node; empty until a compile succeeds
};
