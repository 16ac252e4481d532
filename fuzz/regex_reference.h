// A second, deliberately plain reading of the module's pattern dialect, for the
// differential fuzz target (regex_differential_fuzz.cpp): it compiles and matches with
// none of the module's code and none of its shortcuts. The compiler follows the three
// passes word for word (substitution table, marking of brackets and groups with bytes 1
// and 2 inserted into a copy, recursive building), and the matcher is the greedy loop
// without any memory between tries: each repetition reads its bytes afresh and a search
// tries every start position from scratch, so it is slow on long texts by design.
//
// Where the dialect's rules leave a choice, it takes the module's: a brace form whose
// first number is above a non-zero second one, a bracket piece without ']' and a tenth
// group fail the compile; an iteration that takes no byte ends its repetition and counts
// as the repetitions still required.
//
// Thread rules: one object per pattern, used by one thread. Never part of the module.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

struct Capture {
    std::uint32_t start = 0;
    std::uint32_t length = 0;
};

class Pattern {
 public:
    // False when the pattern does not compile; it then matches nothing.
    bool Compile(std::string_view pattern);
    // The leftmost match from `start` on, into capture row 0.
    bool Search(std::string_view text, std::uint32_t start);
    // Whether the pattern matches at `position`, into capture row 0.
    bool MatchAt(std::string_view text, std::uint32_t position);
    const Capture& Row(std::uint32_t row) const { return rows_[row]; }

 private:
    struct Node {
        bool lineStart = false, lineEnd = false, oneOrMore = false, zeroOrMore = false,
             optional = false, counted = false, any = false, negated = false, alternation = false,
             group = false;
        int groupNumber = 0;
        unsigned minimum = 1, maximum = 1;
        std::bitset<256> set;
        std::vector<Node> children;
    };

    bool ParseNode(Node& node, std::string text);
    bool ParseBracket(Node& node, std::string piece);
    bool ParseAtoms(Node& parent, const std::string& piece);
    long long Match(const Node& node, std::uint32_t position);
    long long Iteration(const Node& node, std::uint32_t position);

    Node root_;
    bool compiled_ = false;
    int groups_ = 0;
    std::string_view text_;
    Capture rows_[10];
};

}  // namespace reference
