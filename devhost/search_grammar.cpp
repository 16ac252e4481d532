#include "search_grammar.h"

namespace devhost {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsFieldChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '_' || c == '-';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Reads a quoted literal that must fill the whole of text.
std::optional<std::string> ParseLiteral(std::string_view text) {
    if (text.size() < 2 || text.front() != '\'') return std::nullopt;
    std::string value;
    std::size_t pos = 1;
    while (pos < text.size()) {
        if (text[pos] != '\'') {
            value += text[pos++];
            continue;
        }
        if (pos + 1 < text.size() && text[pos + 1] == '\'') {
            value += '\'';
            pos += 2;
            continue;
        }
        return pos + 1 == text.size() ? std::optional<std::string>(value) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<SearchQuery> ParseSearch(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return SearchQuery{};
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    std::string_view field = Trim(text.substr(0, equals));
    if (field.empty()) return std::nullopt;
    for (char c : field) {
        if (!IsFieldChar(c)) return std::nullopt;
    }
    std::optional<std::string> value = ParseLiteral(Trim(text.substr(equals + 1)));
    if (!value) return std::nullopt;
    return SearchQuery{false, std::string(field), *value};
}

}  // namespace devhost
