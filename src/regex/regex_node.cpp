/*
 * Grows a node tree one child at a time and writes it out as compact text. Dump goes depth first:
 * the start anchor and opening of a node, its children in order, then its quantifier and end
 * anchor. Every level appends to the same string, so the pieces must be written in exactly this
 * order.
 */
#include "regex/regex_node.h"

#include <string_view>

namespace {

// Bytes that stand for themselves inside a dumped set; the rest are written as \xHH.
bool IsPlainInSet(unsigned char c) {
    return c > 0x20 && c < 0x7F &&
           std::string_view("[]\\^-").find(char(c)) == std::string_view::npos;
}

// The byte is unsigned, so both halves index within the 16 digits: '-' is 0x2D, gives 2 and 13,
// and is written \x2D.
void AppendSetByte(KRIString& out, unsigned char c) {
    if (IsPlainInSet(c)) {
        out += char(c);
        return;
    }
    static const char kHex[] = "0123456789ABCDEF";
    const char escaped[] = {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    out.Append(escaped, sizeof escaped);
}

// The recursion writes the higher digits first: 255 calls itself with 25, then 2, and each level
// adds its last digit on return. Zero gives "0".
void AppendNumber(KRIString& out, unsigned n) {
    if (n >= 10) AppendNumber(out, n / 10);
    out += char('0' + n % 10);
}

}  // namespace

KRIRegexNode::KRIRegexNode(std::uint32_t index) : index_(index) {}

KRIRegexNode::~KRIRegexNode() = default;

KRIRegexNode& KRIRegexNode::AddChild(std::uint32_t index) {
    children_.push_back(std::make_unique<KRIRegexNode>(index));
    return *children_.back();
}

void KRIRegexNode::Dump(KRIString& out) const {
    if (Has(kLineStart)) out += '^';
    if (IsLeaf()) {
        if (Has(kAnyCharacter))
            out += '.';
        else
            DumpSet(out);
    } else {
        if (Has(kAlternation)) {
            out += "alt";
        } else if (Has(kGroup)) {
            out += "group";
            AppendNumber(out, unsigned(group_));
        } else {
            out += "cat";
        }
        out += '{';
        for (std::uint32_t i = 0; i < ChildCount(); ++i) {
            if (i != 0 && Has(kAlternation)) out += '|';
            Child(i).Dump(out);
        }
        out += '}';
    }
    DumpQuantifier(out);
    if (Has(kLineEnd)) out += '$';
}

void KRIRegexNode::DumpSet(KRIString& out) const {
    out += Has(kNegatedSet) ? "[^" : "[";
    // The counter is wider than a byte so that it can reach 256 and end the loop.
    for (unsigned c = 0; c < 256; ++c) {
        if (!IsMember((unsigned char)c)) continue;
        unsigned last = c;
        while (last < 255 && IsMember((unsigned char)(last + 1))) ++last;
        AppendSetByte(out, (unsigned char)c);
        // Two neighbours are written side by side, as in ab; from three on a dash joins the ends,
        // as in a-c.
        if (last >= c + 2) out += '-';
        if (last > c) AppendSetByte(out, (unsigned char)last);
        c = last;
    }
    out += ']';
}

void KRIRegexNode::DumpQuantifier(KRIString& out) const {
    if (Has(kZeroOrMore)) out += '*';
    if (Has(kOneOrMore)) out += '+';
    if (Has(kOptional)) out += '?';
    if (!Has(kCounted)) return;
    out += '{';
    AppendNumber(out, minimum_);
    out += ',';
    if (maximum_ != 0) AppendNumber(out, maximum_);
    out += '}';
}
