// Third pass of the pattern compiler: builds the node tree from the text that
// MarkSegments (regex_segment.h) marked.
//
// The marked text is cut at every group marker; each non-empty piece becomes a child of
// the root and is parsed: a leading '^' and then a trailing '$' become line anchors; a
// piece starting with '(' is a group (its quantifier follows the last ')'); otherwise a
// piece with one '|' is an alternation of its two sides, and one without is a sequence
// of bracket expressions (between bracket markers) and atoms, each with its quantifier.
//
// Thread rules: one parser builds one tree on one thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "regex/regex_node.h"

namespace kri {

class RegexParser {
 public:
    // Groups are numbered 1 to kMaxGroups, the rows of the capture table after row 0.
    static constexpr std::int32_t kMaxGroups = 9;

    // REQUIRES: root is a new node numbered 0.
    explicit RegexParser(KRIRegexNode& root) : root_(root) {}

    // Parses the marked text into children of the root. False at the first failure,
    // leaving the tree partly built.
    bool Build(std::string_view marked);
    // The number of nodes made so far, the root included; their indexes are below it.
    std::uint32_t NodeCount() const { return nodes_; }

 private:
    KRIRegexNode& NewChild(KRIRegexNode& parent) { return parent.AddChild(nodes_++); }
    bool ParseNode(KRIRegexNode& node, std::string_view text);
    bool ParseGroup(KRIRegexNode& node, std::string_view text);
    bool ParseSequence(KRIRegexNode& node, std::string_view text);
    bool ParseBracket(KRIRegexNode& leaf, std::string_view piece);
    bool ParseAtoms(KRIRegexNode& node, std::string_view piece);

    KRIRegexNode& root_;
    std::uint32_t nodes_ = 1;
    std::int32_t groups_ = 0;
};

}  // namespace kri
