#include "mail/header_encoding.h"

#include <cstring>
#include <vector>

#include "mail/address_list.h"
#include "mail/base64_line.h"

namespace kri {
namespace {

constexpr std::uint32_t kWordBytes = 39;  // Base64 of 52 characters, a word of 64
constexpr char kWordStart[] = "=?UTF-8?B?";
constexpr char kWordEnd[] = "?=";
constexpr char kLineEnd[] = "\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// How many of the bytes from start go into one word: kWordBytes at most, cut before a
// UTF-8 sequence rather than inside it.
std::uint32_t WordBytes(const KRIString& text, std::uint32_t start) {
    std::uint32_t count = text.Length() - start;
    if (count <= kWordBytes) return count;
    count = kWordBytes;
    std::uint32_t cut = count;
    while (cut > 0 && IsUtf8Continuation(text.CharAt(start + cut))) --cut;
    return cut > 0 ? cut : count;
}

// The line folded at the blanks after the header name (nameLength bytes), each
// continuation line starting with the blank it was cut before.
KRIString Fold(const KRIString& line, std::uint32_t nameLength) {
    const std::uint32_t length = line.Length();
    KRIString folded;
    std::uint32_t start = 0;
    std::uint32_t lastBreak = 0;  // 0: no place to fold found on this line yet
    auto breakAt = [&](std::uint32_t at) {
        folded += line.Substring(start, at - start) + kLineEnd;
        start = at;
    };
    for (std::uint32_t i = nameLength; i + 1 < length; ++i) {
        // A fold before the last blank of a run leaves no line of blanks alone.
        if (!IsBlank(line.CharAt(i)) || IsBlank(line.CharAt(i + 1))) continue;
        if (i - start > kFoldWidth && lastBreak > start) breakAt(lastBreak);
        lastBreak = i;
    }
    if (length - start > kFoldWidth && lastBreak > start) breakAt(lastBreak);
    folded += line.Substring(start) + kLineEnd;
    return folded;
}

std::uint32_t LongestLine(const KRIString& text) {
    std::uint32_t longest = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    while (text.Find(kLineEnd, start, UINT32_MAX, 0, end)) {
        if (end - start > longest) longest = end - start;
        start = end + 2;
    }
    return longest;
}

// A quoted string's content with its backslash escapes undone; other text as it is.
KRIString Unquoted(const KRIString& text) {
    if (text.Length() < 2 || text.CharAt(0) != '"' || text.CharAt(text.Length() - 1) != '"')
        return text;
    KRIString plain;
    for (std::uint32_t i = 1; i + 1 < text.Length(); ++i) {
        if (text.CharAt(i) == '\\' && i + 2 < text.Length()) ++i;
        plain += text.CharAt(i);
    }
    return plain;
}

// The item with a display name that is not ASCII in encoded words.
KRIString EncodedItem(const KRIString& item) {
    const std::uint32_t open = AngleAddressStart(item);
    if (open == item.Length()) return item;
    KRIString display = item.Substring(0, open);
    if (IsAscii(display)) return item;
    const std::uint32_t blanks = display.TrimLeadingSet(" \t");
    display.TrimTrailingSet(" \t");
    return item.Substring(0, blanks) + EncodedWords(Unquoted(display)) + " " + item.Substring(open);
}

}  // namespace

KRIString EncodedWords(const KRIString& text) {
    KRIString words;
    for (std::uint32_t start = 0; start < text.Length();) {
        const std::uint32_t count = WordBytes(text, start);
        if (!words.IsEmpty()) words += " ";
        words += kWordStart;
        words += Base64Line(text.CStr() + start, count);
        words += kWordEnd;
        start += count;
    }
    return words;
}

KRIString UnstructuredHeader(const char* name, const KRIString& value) {
    const std::uint32_t nameLength = std::uint32_t(std::strlen(name));
    if (IsAscii(value)) {
        KRIString folded = Fold(KRIString(name) + value, nameLength);
        if (LongestLine(folded) <= kMaxLineBytes) return folded;
    }
    return Fold(KRIString(name) + EncodedWords(value), nameLength);
}

KRIString AddressHeader(const char* name, const KRIString& list) {
    std::vector<KRIString> items = SplitAddressList(list);
    KRIString line(name);
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i] = EncodedItem(items[i]);
        if (i > 0) line += ",";
        line += items[i];
    }
    if (line.Length() <= kFoldWidth) return line + kLineEnd;
    KRIString spaced(name);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) spaced += !items[i].IsEmpty() && IsBlank(items[i].CharAt(0)) ? "," : ", ";
        spaced += items[i];
    }
    return Fold(spaced, std::uint32_t(std::strlen(name)));
}

}  // namespace kri
