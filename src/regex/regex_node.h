// KRIRegexNode: one node of a compiled pattern (see regex.h). A node is of one of four
// kinds, told apart by its children and flags:
//   leaf         no children; matches one byte: with kAnyCharacter any byte but carriage
//                return and line feed, otherwise a byte of its set (outside the set with
//                kNegatedSet). A leaf with an empty set never matches.
//   sequence     children, matched one after the other;
//   alternation  kAlternation and two children; the first child that matches wins;
//   group        kGroup and one child, the inside of a parenthesised group; where it
//                matched goes into the capture table under its group number.
// Every kind carries a quantifier (minimum, maximum, repetition flags) and the two line
// anchors. Each node has an index, unique within its tree, that the matcher uses to keep
// per-node state.
//
// Thread rules: built by one compile, then only read. A node owns its children.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object.h"
#include "foundation/text_string.h"

class KRIRegexNode : public KRIObject {
 public:
    static constexpr std::uint16_t kLineStart = 0x0001;     // a leading '^'
    static constexpr std::uint16_t kLineEnd = 0x0002;       // a trailing '$'
    static constexpr std::uint16_t kOneOrMore = 0x0004;     // '+'
    static constexpr std::uint16_t kZeroOrMore = 0x0008;    // '*'
    static constexpr std::uint16_t kOptional = 0x0010;      // '?'
    static constexpr std::uint16_t kCounted = 0x0020;       // '{n,m}'
    static constexpr std::uint16_t kAnyCharacter = 0x0040;  // the atom '.'
    static constexpr std::uint16_t kNegatedSet = 0x0080;    // '[^...]'
    static constexpr std::uint16_t kAlternation = 0x0100;   // one '|'
    static constexpr std::uint16_t kGroup = 0x0200;         // '(...)'

    // An empty leaf: no flags, minimum and maximum 1, empty set, group number 0.
    explicit KRIRegexNode(std::uint32_t index);
    ~KRIRegexNode() override;
    KRIRegexNode(const KRIRegexNode&) = delete;
    KRIRegexNode& operator=(const KRIRegexNode&) = delete;

    // Appends a new empty child with the given index and returns it.
    KRIRegexNode& AddChild(std::uint32_t index);
    std::uint32_t ChildCount() const { return std::uint32_t(children_.size()); }
    // REQUIRES: i < ChildCount().
    const KRIRegexNode& Child(std::uint32_t i) const { return *children_[i]; }
    bool IsLeaf() const { return children_.empty(); }
    std::uint32_t Index() const { return index_; }

    bool Has(std::uint16_t flag) const { return (flags_ & flag) != 0; }
    void Set(std::uint16_t flag) { flags_ = std::uint16_t(flags_ | flag); }
    // Whether the node may match more than once in a row ('*', '+' or braces).
    bool Repeats() const { return Has(kZeroOrMore | kOneOrMore | kCounted); }

    std::int32_t GroupNumber() const { return group_; }
    void SetGroupNumber(std::int32_t n) { group_ = n; }
    std::uint8_t Minimum() const { return minimum_; }
    // 0: no upper limit.
    std::uint8_t Maximum() const { return maximum_; }
    void SetBounds(std::uint8_t minimum, std::uint8_t maximum) {
        minimum_ = minimum;
        maximum_ = maximum;
    }

    void AddMember(unsigned char c) { set_[c >> 3] |= std::uint8_t(0x80 >> (c & 7)); }
    bool IsMember(unsigned char c) const { return (set_[c >> 3] & (0x80 >> (c & 7))) != 0; }
    // Whether this node, as a leaf, matches the byte c.
    bool Accepts(unsigned char c) const {
        if (Has(kAnyCharacter)) return c != '\n' && c != '\r';
        return IsMember(c) != Has(kNegatedSet);
    }

    // Appends the compact text form of this node and its subtree, for tests:
    //   leaf: [members] or [^members] (runs as a-z, other bytes as \xHH), or '.';
    //   sequence cat{...}, alternation alt{x|y}, group groupN{...};
    //   then the quantifier (* + ? {n,m} {n,}); '^' before and '$' after when anchored.
    void Dump(KRIString& out) const;

 private:
    void DumpSet(KRIString& out) const;
    void DumpQuantifier(KRIString& out) const;

    std::vector<std::unique_ptr<KRIRegexNode>> children_;
    std::uint32_t index_;
    std::int32_t group_ = 0;
    std::uint16_t flags_ = 0;
    std::uint8_t minimum_ = 1;
    std::uint8_t maximum_ = 1;
    // Bit 0x80 >> (c % 8) of byte c / 8 is set when byte c is a member.
    std::uint8_t set_[32] = {};
};
