/*
 * Makes text fit to stand in HTML content and in quoted attributes. Both public escapers run the
 * same loop in Escape and differ only in whether an ampersand that starts a character reference is
 * passed through, which ReferenceLength decides. Error reports use the keeping form, so references
 * in their texts are not escaped twice.
 */
#include "html_text.h"

namespace devhost {

namespace {

bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The length of the character reference at the start of text ("&amp;", "&#60;", "&#x3c;"),
// or 0 when there is none.
std::size_t ReferenceLength(std::string_view text) {
    // The size check also makes reading text[1] below valid; the shortest match, such as "&a;",
    // has three characters.
    if (text.size() < 3 || text[0] != '&') return 0;
    std::size_t pos = 1;
    bool numeric = text[pos] == '#';
    bool hex = numeric && pos + 1 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X');
    pos += numeric ? (hex ? 2 : 1) : 0;
    std::size_t start = pos;
    while (pos < text.size() && pos - start < 32 &&
           (hex       ? IsHexDigit(text[pos])
            : numeric ? (text[pos] >= '0' && text[pos] <= '9')
                      : IsAlnum(text[pos]))) {
        ++pos;
    }
    // Needs at least one character in the body and a semicolon right after it, so "&#;" and "&amp"
    // give 0. For "&#x3c;" start is 3, pos stops at 5 and the result is 6. The form alone is
    // checked, not whether the name exists.
    if (pos == start || pos >= text.size() || text[pos] != ';') return 0;
    return pos + 1;
}

std::string Escape(std::string_view text, bool keepReferences) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        std::size_t reference = (keepReferences && c == '&') ? ReferenceLength(text.substr(i)) : 0;
        if (reference > 0) {
            out.append(text.substr(i, reference));
            // The loop's own increment adds the last step, so "&lt;" at i = 0 resumes at 4.
            i += reference - 1;
            continue;
        }
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string EscapeHtml(std::string_view text) { return Escape(text, false); }

std::string EscapeHtmlKeepingReferences(std::string_view text) { return Escape(text, true); }

std::string ErrorReportHtml(const ErrorReport& report) {
    return "<div class=\"kri-error\" role=\"alert\"><strong>" +
           EscapeHtmlKeepingReferences(report.message) + "</strong><br>" +
           EscapeHtmlKeepingReferences(report.explanation) + "</div>";
}

}  // namespace devhost
