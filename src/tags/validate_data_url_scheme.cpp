#include "tags/validate_data_url_scheme.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace kri {
namespace {

// The named character references whose character is ASCII, the only ones that can help
// to spell a scheme or vanish from one. (fjlig, the one that stands for two letters,
// spells none of the refused schemes.)
struct NamedReference {
    std::string_view name;
    char character;
};
constexpr NamedReference kAsciiReferences[] = {
    {"Tab", '\t'},     {"NewLine", '\n'}, {"excl", '!'},    {"quot", '"'},     {"QUOT", '"'},
    {"num", '#'},       {"dollar", '$'},    {"percnt", '%'},  {"amp", '&'},      {"AMP", '&'},
    {"apos", '\''},    {"lpar", '('},      {"rpar", ')'},    {"ast", '*'},      {"midast", '*'},
    {"plus", '+'},      {"comma", ','},     {"period", '.'},  {"sol", '/'},      {"colon", ':'},
    {"semi", ';'},      {"lt", '<'},        {"LT", '<'},      {"equals", '='},   {"gt", '>'},
    {"GT", '>'},        {"quest", '?'},     {"commat", '@'},  {"lsqb", '['},     {"lbrack", '['},
    {"bsol", '\\'},   {"rsqb", ']'},      {"rbrack", ']'},  {"Hat", '^'},      {"lowbar", '_'},
    {"UnderBar", '_'},  {"grave", '`'},     {"DiacriticalGrave", '`'},          {"lcub", '{'},
    {"lbrace", '{'},    {"verbar", '|'},    {"vert", '|'},    {"VerticalLine", '|'},
    {"rcub", '}'},      {"rbrace", '}'},
};

bool IsAsciiAlphanumeric(char c) {
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    const char lower = char(c | 0x20);
    return hex && lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Reads a text one character at a time as a browser reads the value of an attribute:
// "&#106;", "&#x6A;" (with or without the ';') and "&colon;" are one character each.
// Characters outside ASCII come back as kOther, bytes above 0x7F each as one of them.
class AttributeReader {
 public:
    static constexpr std::uint32_t kOther = 0x80;

    explicit AttributeReader(std::string_view text) : text_(text) {}
    bool AtEnd() const { return at_ >= text_.size(); }
    // REQUIRES: !AtEnd().
    std::uint32_t Next() {
        const char c = text_[at_];
        std::uint32_t read;
        if (c == '&' && (ReadNumber(read) || ReadName(read))) return read;
        ++at_;
        return (unsigned char)c < 0x80 ? std::uint32_t(c) : kOther;
    }

 private:
    // At "&#": decimal digits, or 'x' or 'X' and hexadecimal ones, then an optional ';'.
    // The code point 0, one beyond Unicode and one above 0x7F are no ASCII character.
    bool ReadNumber(std::uint32_t& read) {
        std::size_t i = at_ + 1;
        if (i >= text_.size() || text_[i] != '#') return false;
        const bool hex = ++i < text_.size() && (text_[i] | 0x20) == 'x';
        if (hex) ++i;
        const std::size_t digits = i;
        std::uint32_t value = 0;
        for (int d; i < text_.size() && (d = DigitValue(text_[i], hex)) >= 0; ++i)
            value = std::min<std::uint32_t>(0x110000, value * (hex ? 16 : 10) + std::uint32_t(d));
        if (i == digits) return false;
        if (i < text_.size() && text_[i] == ';') ++i;
        at_ = i;
        read = value != 0 && value < 0x80 ? value : kOther;
        return true;
    }

    // At "&name;". A name without its ';' is never one of the ASCII ones: those that
    // browsers take without it stand for '&', '<', '>' and '"', which no scheme holds.
    bool ReadName(std::uint32_t& read) {
        std::size_t i = at_ + 1;
        while (i < text_.size() && IsAsciiAlphanumeric(text_[i])) ++i;
        if (i >= text_.size() || text_[i] != ';') return false;
        const std::string_view name = text_.substr(at_ + 1, i - at_ - 1);
        for (const NamedReference& reference : kAsciiReferences) {
            if (reference.name != name) continue;
            at_ = i + 1;
            read = std::uint32_t((unsigned char)reference.character);
            return true;
        }
        return false;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

// A browser decodes the references in the attribute, then its URL parser drops every tab
// and line break and the leading control bytes and spaces, and folds the scheme to lower
// case. Only as many characters as the longest refused scheme are read.
bool NamesScriptScheme(const KRIString& data) {
    AttributeReader reader(std::string_view(data.CStr(), data.Length()));
    char scheme[sizeof "javascript:" - 1];
    std::size_t length = 0;
    while (length < sizeof scheme && !reader.AtEnd()) {
        const std::uint32_t c = reader.Next();
        if (c == '\t' || c == '\n' || c == '\r' || (length == 0 && c <= 0x20)) continue;
        scheme[length++] = c < 0x80 ? ToLowerByte(char(c)) : '\0';
    }
    const std::string_view read(scheme, length);
    return read.starts_with("javascript:") || read.starts_with("vbscript:") ||
           read.starts_with("data:");
}

}  // namespace kri
