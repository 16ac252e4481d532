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
// Cost: the recursion is as deep as the tree (at most six levels), never deeper with the
// text. Every repeated leaf, bounded or not, remembers the run of bytes it was seen to
// accept, and within one attempt each leaf is tried at positions that never go back, so a
// leaf reads each byte of the text at most once per attempt. An attempt at one position
// therefore visits at most (text length + 1) x (node count) nodes and reads each byte at
// most (node count) times: linear in the text for every pattern, and linear in the
// pattern for every text (bench/regex_bench.cpp measures it).
//
// A matcher given a RegexRepeatEnds (for a search over many start positions) also
// remembers, for each group repeated without an upper limit, where its repetition ends
// from each position it was seen at, so that no later attempt runs that repetition again
// from there. What it remembers only ever saves work: results and capture rows are those
// of a matcher without it.
//
// Thread rules: one matcher per text, used by one thread.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text_string.h"
#include "regex/regex_node.h"

// Where a match or a group's last match lies in the text.
struct KRIRegexCapture {
    std::uint32_t start = 0;
    std::uint32_t length = 0;
};

// The bytes [start, end) are all accepted by one leaf; when closed, end is the end of the
// text or a byte the leaf refuses, otherwise the bytes from end on were not looked at
// yet. Empty when start > end.
struct KRIRegexSpan {
    std::uint32_t start = 1;
    std::uint32_t end = 0;
    bool closed = false;

    bool Holds(std::uint32_t position) const { return start <= position && position <= end; }
    std::uint32_t Length() const { return start <= end ? end - start : 0; }
};

// What a repeated leaf remembers of the runs of bytes it accepts: the one it was tried in
// last, and the longest of those it was tried in before, which a search finds again when
// its attempts come back to that run after trying the leaf elsewhere.
struct KRIRegexRun {
    KRIRegexSpan recent;
    KRIRegexSpan kept;
};

namespace kri {

// For each group repeated without an upper limit, where its repetition ends from each
// position of one text: from a given position such a repetition always ends at the same
// place, whatever came before, and it succeeds there once the minimum of iterations is
// done. 4 bytes per position of the text for each such group (8 for one that holds
// another group), made when the group first needs them.
class RegexRepeatEnds {
 public:
    struct Memory {
        std::vector<std::uint32_t> ends;  // by position: the end + 1, 0 while not known
        // Only for a group that holds another (a '|' inside brackets makes one, as in
        // "([]*|(b)])*"): by position, 1 + the position of the last iteration from there
        // on that wrote the inner group's capture row, 0 for none.
        std::vector<std::uint32_t> lastInner;
    };

    RegexRepeatEnds(const KRIRegexNode& root, std::uint32_t textLength);

    // Null when the node is no group repeated without an upper limit.
    Memory* For(const KRIRegexNode& node);

 private:
    enum class Use : std::uint8_t { kNone, kEnds, kEndsAndInner };
    void Allow(const KRIRegexNode& node);

    std::uint32_t positions_;
    Use uses_[10] = {};  // indexed by group number, 1 to 9
    Memory memories_[10];
};

class RegexMatcher {
 public:
    // REQUIRES: captures has a row for every group number of the tree; runs has one entry
    // for every node index; text, captures, runs and ends outlive the matcher. Runs left by
    // a matcher of another text must be cleared first (ClearRuns). `ends`, when given, was
    // made for this tree and text.
    RegexMatcher(const KRIString& text, KRIRegexCapture* captures, KRIRegexRun* runs,
                 RegexRepeatEnds* ends = nullptr)
        : bytes_(reinterpret_cast<const unsigned char*>(text.CStr())),
          length_(text.Length()),
          captures_(captures),
          runs_(runs),
          ends_(ends) {}

    static void ClearRuns(KRIRegexRun* runs, std::uint32_t count);

    // The number of bytes `node` matches at `position`, or -1 when it does not match.
    // Writes the capture row of every group node that matches on the way, also when the
    // attempt fails later.
    std::int64_t Match(const KRIRegexNode& node, std::uint32_t position);

 private:
    // Runs the repetition loop of a sequence, group or alternation from `end`; moves end
    // to where the last iteration stopped and returns whether the minimum was reached.
    bool Repeat(const KRIRegexNode& node, std::uint32_t& end);
    // Repeat for a group whose ends are remembered.
    bool RepeatRemembered(const KRIRegexNode& node, std::uint32_t& end,
                          RegexRepeatEnds::Memory& memory);
    // Checks the line anchors of a node that matched from position to end, and records
    // a group's match; false when an anchor does not hold.
    bool Anchor(const KRIRegexNode& node, std::uint32_t position, std::uint32_t end);
    // One iteration of a sequence, group or alternation: its length or -1.
    std::int64_t Iterate(const KRIRegexNode& node, std::uint32_t position);
    // How many times the leaf matches in a row from `position`, within its maximum.
    // REQUIRES: position < the text's length.
    std::uint32_t LeafRepetitions(const KRIRegexNode& leaf, std::uint32_t position);
    // Where the run of bytes the leaf accepts from `position` ends, looking no further
    // than `limit`. REQUIRES: position < limit <= the text's length.
    std::uint32_t RunEnd(const KRIRegexNode& leaf, std::uint32_t position, std::uint32_t limit);
    // Reads a run that starts at `position` into run.recent, or joins it to a remembered
    // run just ahead when it reaches that. REQUIRES: the leaf accepts the byte there.
    void StartRun(const KRIRegexNode& leaf, KRIRegexRun& run, std::uint32_t position,
                  std::uint32_t limit);
    bool IsLineBreak(std::uint32_t position) const {
        return bytes_[position] == '\n' || bytes_[position] == '\r';
    }

    const unsigned char* bytes_;
    std::uint32_t length_;
    KRIRegexCapture* captures_;
    KRIRegexRun* runs_;
    RegexRepeatEnds* ends_;
    std::uint64_t groupWrites_ = 0;  // capture rows written so far
};

}  // namespace kri
