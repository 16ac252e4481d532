// RegexMatcher: matches the node tree of a compiled pattern against one text, greedily
// and without backtracking. Every node takes as many repetitions as it can; once a node
// has matched, the nodes after it must match from where it stopped or the attempt fails.
// A repetition is never given back and an alternation that matched its first side is
// never retried with the second.
//
// A node at or beyond the end of the text never matches, not even one that could match
// nothing. An iteration that takes no byte would repeat identically for ever, so it ends
// its repetition loop and counts as all the repetitions still required. '.' refuses
// carriage return and line feed; '^' holds at the start of the text or after either,
// '$' at the end of the text or before either.
//
// Cost: the recursion is as deep as the tree, never deeper with the text. A repeated
// leaf without an upper limit scans its run of accepted bytes once and remembers where the
// run ends, so a later attempt that starts inside the run finds its end at once; one
// match at one position then takes time linear in the text, for every pattern.
//
// Thread rules: one matcher per text, used by one thread.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "regex/regex_node.h"

// Where a match or a group's last match lies in the text.
struct KRIRegexCapture {
    std::uint32_t start = 0;
    std::uint32_t length = 0;
};

// The bytes [start, end) are all accepted by one leaf, and end is the end of the text or
// a byte the leaf refuses. Empty when start > end.
struct KRIRegexRun {
    std::uint32_t start = 1;
    std::uint32_t end = 0;
};

namespace kri {

class RegexMatcher {
 public:
    // REQUIRES: captures has a row for every group number of the tree; runs has one entry
    // for every node index; text, captures and runs outlive the matcher. Runs left by a
    // matcher of another text must be cleared first (ClearRuns).
    RegexMatcher(const KRIString& text, KRIRegexCapture* captures, KRIRegexRun* runs)
        : bytes_(reinterpret_cast<const unsigned char*>(text.CStr())),
          length_(text.Length()),
          captures_(captures),
          runs_(runs) {}

    static void ClearRuns(KRIRegexRun* runs, std::uint32_t count);

    // The number of bytes `node` matches at `position`, or -1 when it does not match.
    // Writes the capture row of every group node that matches on the way, also when the
    // attempt fails later.
    std::int64_t Match(const KRIRegexNode& node, std::uint32_t position);

 private:
    // Runs the repetition loop of a sequence, group or alternation from `end`; moves end
    // to where the last iteration stopped and returns whether the minimum was reached.
    bool Repeat(const KRIRegexNode& node, std::uint32_t& end);
    // Checks the line anchors of a node that matched from position to end, and records
    // a group's match; false when an anchor does not hold.
    bool Anchor(const KRIRegexNode& node, std::uint32_t position, std::uint32_t end);
    // One iteration of a sequence, group or alternation: its length or -1.
    std::int64_t Iterate(const KRIRegexNode& node, std::uint32_t position);
    // How many times the leaf matches in a row from `position`, within its maximum.
    // REQUIRES: position < the text's length.
    std::uint32_t LeafRepetitions(const KRIRegexNode& leaf, std::uint32_t position);
    std::uint32_t RunEnd(const KRIRegexNode& leaf, std::uint32_t position);
    bool IsLineBreak(std::uint32_t position) const {
        return bytes_[position] == '\n' || bytes_[position] == '\r';
    }

    const unsigned char* bytes_;
    std::uint32_t length_;
    KRIRegexCapture* captures_;
    KRIRegexRun* runs_;
};

}  // namespace kri
