#include "regex/regex_parse.h"

#include <algorithm>

#include "foundation/delimited_list.h"
#include "regex/regex_segment.h"

namespace kri {
namespace {

constexpr std::string_view kForbiddenAtoms = "()*+,?[]{}";
constexpr std::string_view kEscapable = "\\[]()^$+*?{}.";

bool IsOneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// Calls parse(piece) for every non-empty piece of text between marker bytes, in order,
// and stops at the first that fails.
template <typename Parse>
bool EachPiece(std::string_view text, char marker, Parse parse) {
    // Markers at either end bound only empty pieces; a text left without one is a piece.
    const std::size_t first = text.find_first_not_of(marker);
    if (first == std::string_view::npos) return true;
    text = text.substr(first, text.find_last_not_of(marker) - first + 1);
    if (text.find(marker) == std::string_view::npos) return parse(text);
    const KRIDelimitedList pieces(KRIString(text.data(), std::uint32_t(text.size())),
                                  KRIString(marker));
    for (std::uint32_t i = 0; i < pieces.Count(); ++i) {
        const KRIString piece = pieces.Item(i);
        if (!piece.IsEmpty() && !parse(std::string_view(piece.CStr(), piece.Length())))
            return false;
    }
    return true;
}

// Reads "{n}", "{n,}", "{,m}" or "{n,m}" at text[at] (the '{'). Digits before the first
// ',' form n, and m too when there is no ','; each ',' starts m again at 0.
int ReadBraces(std::string_view text, std::size_t at, KRIRegexNode& node) {
    unsigned minimum = 0, maximum = 0;
    bool comma = false;
    std::size_t i = at + 1;
    for (;; ++i) {
        if (i == text.size()) return -1;
        const char c = text[i];
        if (c == '}') break;
        if (c == ',') {
            comma = true;
            maximum = 0;
        } else if (c >= '0' && c <= '9') {
            unsigned& n = comma ? maximum : minimum;
            n = std::min(255u, n * 10 + unsigned(c - '0'));
        } else {
            return -1;
        }
    }
    if (i == at + 1) return -1;
    if (!comma) maximum = minimum;
    if (maximum != 0 && minimum > maximum) return -1;
    node.Set(KRIRegexNode::kCounted);
    node.SetBounds(std::uint8_t(minimum), std::uint8_t(maximum));
    return int(i - at + 1);
}

// Reads the quantifier at text[at] into the node. Returns the bytes taken: 0 when there
// is none (the end of the text included), -1 for a malformed brace form.
int ReadQuantifier(std::string_view text, std::size_t at, KRIRegexNode& node) {
    if (at >= text.size()) return 0;
    switch (text[at]) {
        case '*': node.Set(KRIRegexNode::kZeroOrMore); node.SetBounds(0, 0); return 1;
        case '+': node.Set(KRIRegexNode::kOneOrMore); node.SetBounds(1, 0); return 1;
        case '?': node.Set(KRIRegexNode::kOptional); node.SetBounds(0, 0); return 1;
        case '{': return ReadBraces(text, at, node);
        default: return 0;
    }
}

// Reads the quantifier that follows the last `close` byte into the node, drops whatever
// follows that byte, and returns what lies between it and the opening byte. False when
// there is no `close` byte or the quantifier is malformed.
// REQUIRES: text starts with the opening byte, which differs from `close`.
bool SplitClosing(std::string_view text, char close, KRIRegexNode& node, std::string_view& inside) {
    const std::size_t last = text.rfind(close);
    if (last == std::string_view::npos) return false;
    if (ReadQuantifier(text, last + 1, node) < 0) return false;
    inside = text.substr(1, last - 1);
    return true;
}

// Adds the bytes from `low` to `high`; the upper end is compared as a signed byte, so a
// range never reaches above 127.
void AddRange(KRIRegexNode& leaf, char low, char high) {
    for (int c = (unsigned char)low; c <= (signed char)high; ++c) leaf.AddMember((unsigned char)c);
}

}  // namespace

bool RegexParser::Build(std::string_view marked) {
    return EachPiece(marked, kGroupMarker,
                     [this](std::string_view piece) { return ParseNode(NewChild(root_), piece); });
}

bool RegexParser::ParseNode(KRIRegexNode& node, std::string_view text) {
    if (!text.empty() && text.front() == '^') {
        node.Set(KRIRegexNode::kLineStart);
        text.remove_prefix(1);
    }
    if (!text.empty() && text.back() == '$') {
        node.Set(KRIRegexNode::kLineEnd);
        text.remove_suffix(1);
    }
    if (text.empty()) return true;
    if (text.front() == '(') return ParseGroup(node, text);
    const std::size_t bar = text.find('|');
    if (bar == std::string_view::npos) return ParseSequence(node, text);
    if (text.find('|', bar + 1) != std::string_view::npos) return false;
    node.Set(KRIRegexNode::kAlternation);
    return ParseNode(NewChild(node), text.substr(0, bar)) &&
           ParseNode(NewChild(node), text.substr(bar + 1));
}

bool RegexParser::ParseGroup(KRIRegexNode& node, std::string_view text) {
    if (++groups_ > kMaxGroups) return false;
    node.Set(KRIRegexNode::kGroup);
    node.SetGroupNumber(groups_);
    std::string_view inside;
    return SplitClosing(text, ')', node, inside) && ParseNode(NewChild(node), inside);
}

bool RegexParser::ParseSequence(KRIRegexNode& node, std::string_view text) {
    return EachPiece(text, kBracketMarker, [this, &node](std::string_view piece) {
        return piece.front() == '[' ? ParseBracket(NewChild(node), piece) : ParseAtoms(node, piece);
    });
}

// A '-' between two bytes is a range and consumes the byte after it; first or last it is
// a member, like every other byte (there are no escapes in a bracket expression).
bool RegexParser::ParseBracket(KRIRegexNode& leaf, std::string_view piece) {
    std::string_view members;
    if (!SplitClosing(piece, ']', leaf, members)) return false;
    if (!members.empty() && members.front() == '^') {
        leaf.Set(KRIRegexNode::kNegatedSet);
        members.remove_prefix(1);
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i] == '-' && i != 0 && i + 1 != members.size()) {
            AddRange(leaf, members[i - 1], members[i + 1]);
            ++i;
        } else {
            leaf.AddMember((unsigned char)members[i]);
        }
    }
    return true;
}

bool RegexParser::ParseAtoms(KRIRegexNode& node, std::string_view piece) {
    for (std::size_t k = 0; k < piece.size();) {
        KRIRegexNode& leaf = NewChild(node);
        const char c = piece[k];
        std::size_t width = 1;
        if (IsOneOf(c, kForbiddenAtoms)) return false;
        if (c == '.') {
            leaf.Set(KRIRegexNode::kAnyCharacter);
        } else if (c == '\\') {
            if (k + 1 == piece.size() || !IsOneOf(piece[k + 1], kEscapable)) return false;
            leaf.AddMember((unsigned char)piece[k + 1]);
            width = 2;
        } else {
            leaf.AddMember((unsigned char)c);
        }
        const int taken = ReadQuantifier(piece, k + width, leaf);
        if (taken < 0) return false;
        k += width + std::size_t(taken);
    }
    return true;
}

}  // namespace kri
