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
// Matching is greedy and never backtracks (see regex_match.h). One match at one position
// (MatchAt, which kriValidateData uses) visits at most (text length + 1) x (node count)
// nodes, reads each byte at most once per leaf, and needs stack space that does not grow
// with the text: time linear in the text for every pattern, and in the pattern for every
// text, so their product bounds it (the nodes: one per atom, bracket expression, group,
// alternation side and stretch between groups).
//
// Thread rules: built and used by one thread, then destroyed; nothing is shared.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object.h"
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
    // Cost: it tries each position in turn, so it is bounded by (text length - start)
    // matches at one position, and for the worst shapes of bench/regex_bench.cpp it is
    // linear in the text: what one attempt learns serves the next ones, the run each
    // repeated leaf accepts and, for each group repeated without an upper limit, where
    // its repetition ends from each position (4 bytes of memory per text byte for each
    // such group, 8 for one that holds another group), so no such repetition is run twice
    // from one position. A repeated leaf keeps two runs, its last and its longest, so a
    // search re-reads runs only when its attempts keep returning to three or more long
    // runs of one leaf; that can cost up to the bound.
    bool Search(const KRIString& text, std::uint32_t start);
    // Whether the pattern matches at exactly `position`; the match goes to row 0.
    // Linear in the text (see above).
    bool MatchAt(const KRIString& text, std::uint32_t position);

    // REQUIRES: row < kCaptureRows.
    const KRIRegexCapture& Capture(std::uint32_t row) const { return captures_[row]; }

    // The compact text form of the tree (KRIRegexNode::Dump), for tests.
    KRIString Dump() const;

 private:
    // Prepares the per-node state of a search in a new text.
    kri::RegexMatcher MatcherFor(const KRIString& text, kri::RegexRepeatEnds* ends = nullptr);
    bool Attempt(kri::RegexMatcher& matcher, std::uint32_t position);

    KRIRegexNode root_;
    KRIRegexCapture captures_[kCaptureRows];
    std::vector<KRIRegexRun> runs_;  // one per node; empty until a compile succeeds
};
