/*
 * Encodes a text body in one pass over its bytes, with column holding the width of the output line
 * so far. A CR LF is copied first and resets column; other bytes are classed as literal or
 * escaped. The class gives the width, which decides on a soft break before anything is appended.
 */
#include "mail/quoted_printable.h"

namespace kri {
namespace {

constexpr std::uint32_t kMaxLine = 76;  // with the "=" of a soft break
constexpr char kHex[] = "0123456789ABCDEF";

bool IsLineEnd(const char* bytes, std::uint32_t at, std::uint32_t length) {
    return at + 1 < length && bytes[at] == '\r' && bytes[at + 1] == '\n';
}

}  // namespace

KRIString QuotedPrintable(const KRIString& text) {
    const char* bytes = text.CStr();
    const std::uint32_t length = text.Length();
    KRIString out;
    out.Reserve(length + length / 8 + 16);
    std::uint32_t column = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        if (IsLineEnd(bytes, i, length)) {
            out += "\r\n";
            column = 0;
            ++i;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const bool lineEndsHere = i + 1 == length || IsLineEnd(bytes, i + 1, length);
        const bool blank = c == ' ' || c == '\t';
        const bool literal = (c >= 33 && c <= 126 && c != '=') || (blank && !lineEndsHere);
        const std::uint32_t width = literal ? 1 : 3;
        // The 76th place is kept for the "=" of a soft break: at column 73 an escape would reach
        // 76, so it moves whole.
        if (column + width > kMaxLine - 1) {
            out += "=\r\n";
            column = 0;
        }
        if (literal) {
            out += char(c);
        } else {
            out += '=';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        column += width;
    }
    return out;
}

}  // namespace kri
