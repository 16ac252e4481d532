#include "regex/regex_match.h"

#include <algorithm>

namespace kri {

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
    constexpr std::uint16_t kChecks = KRIRegexNode::kLineStart | KRIRegexNode::kLineEnd | KRIRegexNode::kGroup;
    if (node.Has(kChecks) && !Anchor(node, position, end)) return -1;
    return end - position;
}

bool RegexMatcher::Anchor(const KRIRegexNode& node, std::uint32_t position, std::uint32_t end) {
    if (node.Has(KRIRegexNode::kLineStart) && position != 0 && !IsLineBreak(position - 1)) return false;
    if (node.Has(KRIRegexNode::kLineEnd) && end != length_ && !IsLineBreak(end)) return false;
    if (node.Has(KRIRegexNode::kGroup)) captures_[node.GroupNumber()] = {position, end - position};
    return true;
}

bool RegexMatcher::Repeat(const KRIRegexNode& node, std::uint32_t& end) {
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

// A bounded repetition scans at most its maximum (255) bytes; only an unbounded one can
// scan far, and it remembers its run.
std::uint32_t RegexMatcher::LeafRepetitions(const KRIRegexNode& leaf, std::uint32_t position) {
    if (!leaf.Repeats()) return leaf.Accepts(bytes_[position]) ? 1 : 0;
    if (leaf.Maximum() == 0) return RunEnd(leaf, position) - position;
    const std::uint32_t limit = position + std::min<std::uint32_t>(leaf.Maximum(), length_ - position);
    std::uint32_t end = position;
    while (end < limit && leaf.Accepts(bytes_[end])) ++end;
    return end - position;
}

std::uint32_t RegexMatcher::RunEnd(const KRIRegexNode& leaf, std::uint32_t position) {
    KRIRegexRun& run = runs_[leaf.Index()];
    if (run.start <= position && position <= run.end) return run.end;
    std::uint32_t end = position;
    while (end < length_ && leaf.Accepts(bytes_[end])) ++end;
    run = {position, end};
    return end;
}

}  // namespace kri
