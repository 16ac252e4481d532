#include "mail/address_list.h"

namespace kri {
namespace {

constexpr char kBlanks[] = " \t\r\n";

// Follows an item or a list byte by byte through quoted strings ("..." with backslash
// escapes), comments ((...), nested) and angle brackets.
class Nesting {
 public:
    // Whether the next byte stands outside all three.
    bool Outside() const { return !escaped_ && !quoted_ && comments_ == 0 && !angle_; }

    void Take(char c) {
        if (escaped_) {
            escaped_ = false;
        } else if (c == '\\') {
            escaped_ = true;
        } else if (quoted_) {
            quoted_ = c != '"';
        } else if (comments_ > 0) {
            if (c == '(') ++comments_;
            if (c == ')') --comments_;
        } else if (angle_) {
            angle_ = c != '>';
        } else {
            quoted_ = c == '"';
            comments_ = c == '(' ? 1 : 0;
            angle_ = c == '<';
        }
    }

 private:
    bool escaped_ = false;
    bool quoted_ = false;
    std::uint32_t comments_ = 0;
    bool angle_ = false;
};

// The position of the first top-level c in text at or after start, or text's length.
std::uint32_t FindOutside(const KRIString& text, char c, std::uint32_t start, Nesting& nesting) {
    for (std::uint32_t i = start; i < text.Length(); ++i) {
        const char next = text.CharAt(i);
        if (next == c && nesting.Outside()) return i;
        nesting.Take(next);
    }
    return text.Length();
}

}  // namespace

std::vector<KRIString> SplitAddressList(const KRIString& list) {
    std::vector<KRIString> items;
    if (list.IsEmpty()) return items;
    Nesting nesting;
    for (std::uint32_t start = 0;;) {
        const std::uint32_t comma = FindOutside(list, ',', start, nesting);
        items.push_back(list.Substring(start, comma - start));
        if (comma == list.Length()) return items;
        nesting.Take(',');
        start = comma + 1;
    }
}

std::uint32_t AngleAddressStart(const KRIString& item) {
    Nesting nesting;
    return FindOutside(item, '<', 0, nesting);
}

KRIString EnvelopeAddress(const KRIString& item) {
    KRIString address = item;
    const std::uint32_t open = AngleAddressStart(item);
    std::uint32_t close = 0;
    if (open < item.Length() && item.Find('>', open, UINT32_MAX, 0, close))
        address = item.Substring(open + 1, close - open - 1);
    address.TrimLeadingSet(kBlanks);
    address.TrimTrailingSet(kBlanks);
    return address;
}

bool IsAscii(const KRIString& text) {
    const char* bytes = text.CStr();
    for (std::uint32_t i = 0; i < text.Length(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
    return true;
}

}  // namespace kri
