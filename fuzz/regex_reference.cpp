/*
 * Compiles a pattern by rewriting its text in stages, then matches by walking the resulting tree.
 * Names such as "\d" become bracket sets, marker bytes are put around sets and groups, and the
 * text is split at those markers and parsed recursively into nodes. Matching is greedy without
 * backtracking: a node keeps what its repeats took even when a later node then fails. Nothing
 * matches until Compile has succeeded, and capture rows keep their values across match calls until
 * overwritten.
 */
#include "regex_reference.h"

#include <algorithm>

namespace reference {
namespace {

// Two distinct markers are needed because a group's text keeps its set markers until the group's
// own content is parsed.
constexpr char kBracket = '\x01';
constexpr char kGroup = '\x02';

// Inserted text is not searched again in the same call. An empty `from` would match at every i
// without advancing it, so it must hold something.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, from.size(), from) == 0) {
            out += to;
            i += from.size();
        } else {
            out += text[i++];
        }
    }
    text = out;
}

std::string Substitute(std::string text) {
    // Row order matters: "\s" yields a set that itself contains "\f", "\t" and "\v", which later
    // rows turn into control bytes. ParseBracket knows no escapes and would otherwise take the
    // backslash and the letters as members. A name mapped to nothing vanishes, so "a[:space:]+"
    // becomes "a+".
    static const char* const kRows[][2] = {
        {"[:alpha:]", "[A-Za-z]"},
        {"[:alnum:]", "[0-9A-Za-z]"},
        {"[:blank:]", ""},
        {"[:cntrl:]", ""},
        {"[:digit:]", "[0-9]"},
        {"[:graph:]", ""},
        {"[:lower:]", "[a-z]"},
        {"[:print:]", ""},
        {"[:punct:]", ""},
        {"[:space:]", ""},
        {"[:upper:]", "[A-Z]"},
        {"[:xdigit:]", ""},
        {"\\c", "[A-Za-z]"},
        {"\\C", "[^A-Za-z]"},
        {"\\d", "[0-9]"},
        {"\\D", "[^0-9]"},
        {"\\s", "[ \\f\\t\\v]"},
        {"\\S", "[^ \\f\\t\\v]"},
        {"\\w", "[A-Za-z0-9 _]"},
        {"\\W", "[^A-Za-z0-9 _]"},
        {"\\f", "\f"},
        {"\\n", "\n"},
        {"\\r", "\r"},
        {"\\t", "\t"},
        {"\\v", "\v"},
    };
    for (const auto& row : kRows) ReplaceAll(text, row[0], row[1]);
    return text;
}

// After a closing ']' or ')': takes a following quantifier (and for a group a '$') into
// the segment. Returns where the marker goes, or npos when a brace has no '}'.
std::size_t AfterClosing(const std::string& text, std::size_t close, bool group) {
    const std::size_t next = close + 1;
    if (next >= text.size()) return next;
    const char c = text[next];
    // Taking the '$' of "(a)$" into the segment lets ParseNode set lineEnd on the group's own
    // node.
    if (c == '*' || c == '+' || c == '?' || (group && c == '$')) return next + 1;
    if (c != '{') return next;
    const std::size_t brace = text.find('}', next);
    return brace == std::string::npos ? std::string::npos : brace + 1;
}

// Turns "a[bc]+d" into "a", marker, "[bc]+", marker, "d". A group within a group, or a set or
// group left open, fails.
bool Mark(std::string& text) {
    bool inBracket = false, inGroup = false;
    std::size_t bracketAt = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '[' && !inBracket) {
            text.insert(i, 1, kBracket);
            ++i;
            inBracket = true;
            bracketAt = i;
        } else if (c == ']' && inBracket && i != bracketAt + 1) {
            // A ']' directly after the '[' does not get here: it is a member, as in "[]a]".
            const std::size_t marker = AfterClosing(text, i, false);
            if (marker == std::string::npos) return false;
            text.insert(marker, 1, kBracket);
            // i now stands on the inserted marker, so the loop resumes after the quantifier.
            i = marker;
            inBracket = false;
        } else if (c == '(' && !inBracket) {
            if (inGroup) return false;
            // A '^' just before the group goes into its segment, so that it anchors the group's
            // node.
            const std::size_t marker = i > 0 && text[i - 1] == '^' ? i - 1 : i;
            text.insert(marker, 1, kGroup);
            ++i;
            inGroup = true;
        } else if (c == ')' && !inBracket && inGroup) {
            const std::size_t marker = AfterClosing(text, i, true);
            if (marker == std::string::npos) return false;
            text.insert(marker, 1, kGroup);
            i = marker;
            inGroup = false;
        }
    }
    return !inBracket && !inGroup;
}

std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == at)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// The quantifier at text[at] into the node: the bytes taken, or -1 when malformed.
template <typename Node>
int Quantifier(const std::string& text, std::size_t at, Node& node) {
    if (at >= text.size()) return 0;
    switch (text[at]) {
        // A maximum of 0 means no limit in Match. '?' still stops after one repeat, because it
        // sets none of the flags that let Match go on.
        case '*': node.zeroOrMore = true; node.minimum = 0; node.maximum = 0; return 1;
        case '+': node.oneOrMore = true; node.minimum = 1; node.maximum = 0; return 1;
        case '?': node.optional = true; node.minimum = 0; node.maximum = 0; return 1;
        case '{': break;
        default: return 0;
    }
    unsigned n = 0, m = 0;
    bool comma = false;
    std::size_t i = at + 1;
    for (; i < text.size() && text[i] != '}'; ++i) {
        const char c = text[i];
        if (c == ',') {
            comma = true;
            m = 0;
        } else if (c >= '0' && c <= '9') {
            unsigned& value = comma ? m : n;
            // Clamping at each digit keeps long numbers from overflowing: 300 becomes 255.
            value = std::min(255u, value * 10 + unsigned(c - '0'));
        } else {
            return -1;
        }
    }
    if (i >= text.size() || i == at + 1) return -1;
    // "{3}" gives 3 and 3, "{3,}" gives 3 and 0 (no limit), and "{3,2}" is refused.
    if (!comma) m = n;
    if (m != 0 && n > m) return -1;
    node.counted = true;
    node.minimum = n;
    node.maximum = m;
    return int(i - at + 1);
}

}  // namespace

bool Pattern::Compile(std::string_view pattern) {
    std::string text = Substitute(std::string(pattern));
    if (!Mark(text)) return false;
    for (const std::string& piece : Split(text, kGroup)) {
        if (piece.empty()) continue;
        root_.children.emplace_back();
        if (!ParseNode(root_.children.back(), piece)) return false;
    }
    // Set only at the end, so a failed compile matches nothing. The tree and group count are not
    // cleared here; use a fresh object for each pattern.
    compiled_ = true;
    return true;
}

bool Pattern::ParseNode(Node& node, std::string text) {
    if (!text.empty() && text.front() == '^') {
        node.lineStart = true;
        text.erase(0, 1);
    }
    if (!text.empty() && text.back() == '$') {
        node.lineEnd = true;
        text.pop_back();
    }
    if (text.empty()) return true;
    if (text.front() == '(') {
        // Row 0 holds the whole match, which leaves rows 1 to 9 for groups.
        if (++groups_ > 9) return false;
        node.group = true;
        node.groupNumber = groups_;
        // The last ')' closes the group; an earlier one can be a set member, as in "([)]a)".
        const std::size_t last = text.rfind(')');
        if (last == std::string::npos || Quantifier(text, last + 1, node) < 0) return false;
        node.children.emplace_back();
        return ParseNode(node.children.back(), text.substr(1, last - 1));
    }
    const std::vector<std::string> parts = Split(text, '|');
    if (parts.size() > 2) return false;
    if (parts.size() == 2) {
        node.alternation = true;
        node.children.resize(2);
        return ParseNode(node.children[0], parts[0]) && ParseNode(node.children[1], parts[1]);
    }
    for (const std::string& piece : Split(text, kBracket)) {
        if (piece.empty()) continue;
        if (piece.front() == '[') {
            node.children.emplace_back();
            if (!ParseBracket(node.children.back(), piece)) return false;
        } else if (!ParseAtoms(node, piece)) {
            return false;
        }
    }
    return true;
}

bool Pattern::ParseBracket(Node& node, std::string piece) {
    const std::size_t last = piece.rfind(']');
    if (last == std::string::npos || Quantifier(piece, last + 1, node) < 0) return false;
    std::string members = piece.substr(1, last - 1);
    if (!members.empty() && members.front() == '^') {
        node.negated = true;
        members.erase(0, 1);
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        // A '-' at either end of the members is literal.
        const bool range = members[i] == '-' && i != 0 && i + 1 != members.size();
        if (!range) {
            node.set.set((unsigned char)members[i]);
            continue;
        }
        // The low end is already in the set; "a-c" adds up to c and skips it. With high read as
        // signed, an upper end above 0x7F is negative and the loop adds nothing, as it does for
        // "z-a".
        const int low = (unsigned char)members[i - 1], high = (signed char)members[i + 1];
        for (int c = low; c <= high; ++c) node.set.set(unsigned(c));
        ++i;
    }
    return true;
}

bool Pattern::ParseAtoms(Node& parent, const std::string& piece) {
    static const std::string kForbidden = "()*+,?[]{}", kEscapable = "\\[]()^$+*?{}.";
    std::size_t k = 0;
    while (k < piece.size()) {
        parent.children.emplace_back();
        Node& leaf = parent.children.back();
        const char c = piece[k];
        std::size_t width = 1;
        // This also refuses a second quantifier: in "a**" the first star belongs to the atom and
        // the next stands where an atom must start.
        if (kForbidden.find(c) != std::string::npos) return false;
        if (c == '.') {
            leaf.any = true;
        } else if (c == '\\') {
            if (k + 1 == piece.size() || kEscapable.find(piece[k + 1]) == std::string::npos)
                return false;
            leaf.set.set((unsigned char)piece[k + 1]);
            width = 2;
        } else {
            leaf.set.set((unsigned char)c);
        }
        const int taken = Quantifier(piece, k + width, leaf);
        if (taken < 0) return false;
        k += width + std::size_t(taken);
    }
    return true;
}

bool Pattern::Search(std::string_view text, std::uint32_t start) {
    for (std::uint32_t position = start; position < text.size(); ++position)
        if (MatchAt(text, position)) return true;
    return false;
}

bool Pattern::MatchAt(std::string_view text, std::uint32_t position) {
    if (!compiled_) return false;
    text_ = text;
    const long long length = Match(root_, position);
    if (length < 0) return false;
    rows_[0] = {position, std::uint32_t(length)};
    return true;
}

long long Pattern::Match(const Node& node, std::uint32_t position) {
    const std::size_t size = text_.size();
    // Even an optional node fails at the end of the text: for "ab?" on "a", the node for "b?"
    // returns -1, not 0.
    if (position >= size) return -1;
    std::size_t cur = position;
    unsigned count = 0;
    bool emptyIteration = false;
    while (cur < size) {
        const long long taken = Iteration(node, std::uint32_t(cur));
        if (taken < 0) break;
        ++count;
        // An empty repeat would recur forever without advancing. It also satisfies any minimum, so
        // "(a*){3}" on "b" matches with length 0.
        if (taken == 0) {
            emptyIteration = true;
            break;
        }
        cur += std::size_t(taken);
        if (node.maximum != 0 && count >= node.maximum) break;
        if (!node.zeroOrMore && !node.oneOrMore && !node.counted) break;
    }
    if (count < node.minimum && !emptyIteration) return -1;
    const auto isBreak = [this](std::size_t at) { return text_[at] == '\n' || text_[at] == '\r'; };
    // The anchors are tested once for the whole run of repeats, at its start and its end.
    if (node.lineStart && position != 0 && !isBreak(position - 1)) return -1;
    if (node.lineEnd && cur != size && !isBreak(cur)) return -1;
    // The row spans all repeats: "(ab)+" on "abab" gives start 0, length 4. It is written at once
    // and stays even if a later node fails.
    if (node.group) rows_[node.groupNumber] = {position, std::uint32_t(cur - position)};
    return (long long)(cur - position);
}

long long Pattern::Iteration(const Node& node, std::uint32_t position) {
    if (node.alternation) {
        // The first branch that matches wins, not the longest: "a|ab" on "ab" takes one byte.
        const long long first = Match(node.children[0], position);
        return first >= 0 ? first : Match(node.children[1], position);
    }
    if (!node.children.empty()) {
        std::uint32_t at = position;
        for (const Node& child : node.children) {
            const long long taken = Match(child, at);
            if (taken < 0) return -1;
            at += std::uint32_t(taken);
        }
        return at - position;
    }
    const unsigned char c = (unsigned char)text_[position];
    if (node.any) return c != '\n' && c != '\r' ? 1 : -1;
    // Unlike '.', a negated set also takes line breaks: "[^a]" matches a line feed.
    return node.set.test(c) != node.negated ? 1 : -1;
}

}  // namespace reference
