#include "regex/regex_match.h"

#include <algorithm>
#include <utility>

namespace kri {
namespace {

bool HoldsGroup(const KRIRegexNode& node) {
    if (node.Has(KRIRegexNode::kGroup)) return true;
    for (std::uint32_t i = 0; i < node.ChildCount(); ++i)
        if (HoldsGroup(node.Child(i))) return true;
    return false;
}

}  // namespace

RegexRepeatEnds::RegexRepeatEnds(const KRIRegexNode& root, std::uint32_t textLength)
    : positions_(textLength == UINT32_MAX ? 0 : textLength + 1) {
    if (positions_ != 0) Allow(root);
}

void RegexRepeatEnds::Allow(const KRIRegexNode& node) {
    bool holdsGroup = false;
    for (std::uint32_t i = 0; i < node.ChildCount(); ++i) {
        Allow(node.Child(i));
        holdsGroup = holdsGroup || HoldsGroup(node.Child(i));
    }
    if (node.Has(KRIRegexNode::kGroup) && node.Repeats() && node.Maximum() == 0)
        uses_[node.GroupNumber()] = holdsGroup ? Use::kEndsAndInner : Use::kEnds;
}

RegexRepeatEnds::Memory* RegexRepeatEnds::For(const KRIRegexNode& node) {
    if (!node.Has(KRIRegexNode::kGroup)) return nullptr;
    const Use use = uses_[node.GroupNumber()];
    if (use == Use::kNone) return nullptr;
    Memory& memory = memories_[node.GroupNumber()];
    if (memory.ends.empty()) memory.ends.resize(positions_);
    if (use == Use::kEndsAndInner && memory.lastInner.empty()) memory.lastInner.resize(positions_);
    return &memory;
}

void RegexMatcher::ClearRuns(KRIRegexRun* runs, std::uint32_t count) {
    std::fill(runs, runs + count, KRIRegexRun());
}

std::int64_t RegexMatcher::Match(const KRIRegexNode& node, std::uint32_t position) {
    if (position >= length_) return -1;
    std::uint32_t end = position;
    if (node.IsLeaf()) {
        end += LeafRepetitions(node, position);
        if (end - position < node.Minimum()) return -1;
    } else if (!Repeat(node, end)) {
        return -1;
    }
    constexpr std::uint16_t kChecks =
        KRIRegexNode::kLineStart | KRIRegexNode::kLineEnd | KRIRegexNode::kGroup;
    if (node.Has(kChecks) && !Anchor(node, position, end)) return -1;
    return end - position;
}

bool RegexMatcher::Anchor(const KRIRegexNode& node, std::uint32_t position, std::uint32_t end) {
    if (node.Has(KRIRegexNode::kLineStart) && position != 0 && !IsLineBreak(position - 1))
        return false;
    if (node.Has(KRIRegexNode::kLineEnd) && end != length_ && !IsLineBreak(end)) return false;
    if (node.Has(KRIRegexNode::kGroup)) {
        captures_[node.GroupNumber()] = {position, end - position};
        ++groupWrites_;
    }
    return true;
}

bool RegexMatcher::Repeat(const KRIRegexNode& node, std::uint32_t& end) {
    if (ends_ != nullptr) {
        if (RegexRepeatEnds::Memory* memory = ends_->For(node))
            return RepeatRemembered(node, end, *memory);
    }
    std::uint32_t count = 0;
    while (end < length_) {
        const std::int64_t taken = Iterate(node, end);
        if (taken < 0) break;
        ++count;
        if (taken == 0) return true;
        end += std::uint32_t(taken);
        if (!node.Repeats() || (node.Maximum() != 0 && count >= node.Maximum())) break;
    }
    return count >= node.Minimum();
}

// The same loop for a group without an upper limit. It stops at a position whose end is
// known once the minimum is done; every position it passes learns the end it reaches.
// Until then each passed position holds the next one (plus 1, the last holds 0): the
// loop only ever looks at positions ahead of the ones it passed.
//
// A group inside this one writes its capture row during some iterations; when the loop
// stops early, the last iteration from there on that wrote it runs again, so the row is
// what the whole loop would have left.
bool RegexMatcher::RepeatRemembered(const KRIRegexNode& node, std::uint32_t& end,
                                    RegexRepeatEnds::Memory& memory) {
    constexpr std::uint32_t kNone = UINT32_MAX;
    std::vector<std::uint32_t>& ends = memory.ends;
    const bool inner = !memory.lastInner.empty();
    std::uint32_t count = 0, first = kNone, last = kNone, lastWrite = kNone, stoppedAt = kNone;
    bool reached = false;
    for (;;) {
        const std::uint32_t known = ends[end];
        if (known != 0 && count >= node.Minimum()) {
            stoppedAt = end;
            end = known - 1;
            reached = true;
            break;
        }
        if (known == 0) {
            if (last == kNone)
                first = end;
            else
                ends[last] = end + 1;
            last = end;
        }
        if (end >= length_) break;
        const std::uint64_t writes = groupWrites_;
        const std::int64_t taken = Iterate(node, end);
        if (groupWrites_ != writes) lastWrite = end;
        if (taken < 0) break;
        ++count;
        if (taken == 0) {
            reached = true;
            break;
        }
        end += std::uint32_t(taken);
    }
    const std::uint32_t laterWrite = inner && stoppedAt != kNone ? memory.lastInner[stoppedAt] : 0;
    for (std::uint32_t at = first; at != kNone;) {
        const std::uint32_t next = ends[at] == 0 ? kNone : ends[at] - 1;
        ends[at] = end + 1;
        if (inner)
            memory.lastInner[at] = laterWrite != 0                         ? laterWrite
                                   : lastWrite != kNone && at <= lastWrite ? lastWrite + 1
                                                                           : 0;
        at = next;
    }
    if (laterWrite != 0) Iterate(node, laterWrite - 1);
    return reached || count >= node.Minimum();
}

std::int64_t RegexMatcher::Iterate(const KRIRegexNode& node, std::uint32_t position) {
    if (node.Has(KRIRegexNode::kAlternation)) {
        const std::int64_t first = Match(node.Child(0), position);
        return first >= 0 ? first : Match(node.Child(1), position);
    }
    std::uint32_t at = position;
    for (std::uint32_t i = 0; i < node.ChildCount(); ++i) {
        const std::int64_t taken = Match(node.Child(i), at);
        if (taken < 0) return -1;
        at += std::uint32_t(taken);
    }
    return at - position;
}

std::uint32_t RegexMatcher::LeafRepetitions(const KRIRegexNode& leaf, std::uint32_t position) {
    if (!leaf.Repeats()) return leaf.Accepts(bytes_[position]) ? 1 : 0;
    const std::uint32_t room = length_ - position;
    const std::uint32_t limit =
        position + (leaf.Maximum() == 0 ? room : std::min<std::uint32_t>(leaf.Maximum(), room));
    return RunEnd(leaf, position, limit) - position;
}

// A try inside a remembered run goes on reading where that run's reading stopped, and
// one just before it stops reading when it gets there, so within one attempt, whose tries
// of a leaf never go back, each byte is read once. A try that meets a refused byte at
// once changes nothing: finding that again costs one byte.
std::uint32_t RegexMatcher::RunEnd(const KRIRegexNode& leaf, std::uint32_t position,
                                   std::uint32_t limit) {
    KRIRegexRun& run = runs_[leaf.Index()];
    if (!run.recent.Holds(position)) {
        if (run.kept.Holds(position))
            std::swap(run.recent, run.kept);
        else if (!leaf.Accepts(bytes_[position]))
            return position;
        else
            StartRun(leaf, run, position, limit);
    }
    KRIRegexSpan& span = run.recent;
    while (!span.closed && span.end < limit) {
        if (leaf.Accepts(bytes_[span.end]))
            ++span.end;
        else
            span.closed = true;
    }
    if (span.end == length_) span.closed = true;
    return std::min(span.end, limit);
}

void RegexMatcher::StartRun(const KRIRegexNode& leaf, KRIRegexRun& run, std::uint32_t position,
                            std::uint32_t limit) {
    KRIRegexSpan* ahead = nullptr;
    for (KRIRegexSpan* span : {&run.recent, &run.kept})
        if (span->Length() != 0 && span->start > position &&
            (ahead == nullptr || span->start < ahead->start))
            ahead = span;
    const std::uint32_t stop = ahead != nullptr ? std::min(limit, ahead->start) : limit;
    std::uint32_t end = position + 1;
    while (end < stop && leaf.Accepts(bytes_[end])) ++end;
    if (ahead != nullptr && end == ahead->start) {
        ahead->start = position;
        if (ahead == &run.kept) std::swap(run.recent, run.kept);
        return;
    }
    if (run.recent.Length() > run.kept.Length()) run.kept = run.recent;
    run.recent = {position, end, end < stop};
}

}  // namespace kri
