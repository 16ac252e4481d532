#include "mail/dot_stuffing.h"

#include <cstring>
#include <utility>

namespace kri {
namespace {

// Whether the line that starts at start (0, or just after a CR LF) begins with ".".
bool StartsLineWithDot(const char* bytes, std::uint32_t length, std::uint32_t start) {
    return start < length && bytes[start] == '.' &&
           (start == 0 || (start >= 2 && bytes[start - 2] == '\r'));
}

// The start of the line after the LF found from from on, or length when there is none.
std::uint32_t NextLineStart(const char* bytes, std::uint32_t length, std::uint32_t from) {
    const void* lineFeed = std::memchr(bytes + from, '\n', length - from);
    return lineFeed ? std::uint32_t(static_cast<const char*>(lineFeed) - bytes) + 1 : length;
}

}  // namespace

// One pass finds the lines to stuff (memchr from line feed to line feed; most texts, a
// Base64 attachment among them, have none), a second copies the text once with a "."
// more in front of each.
void DotStuff(KRIString& text) {
    const char* bytes = text.CStr();
    const std::uint32_t length = text.Length();
    std::uint32_t dots = 0;
    for (std::uint32_t start = 0; start < length; start = NextLineStart(bytes, length, start))
        if (StartsLineWithDot(bytes, length, start)) ++dots;
    if (dots == 0) return;
    KRIString stuffed;
    stuffed.Reserve(length + dots);
    std::uint32_t copied = 0;
    for (std::uint32_t start = 0; start < length; start = NextLineStart(bytes, length, start)) {
        if (!StartsLineWithDot(bytes, length, start)) continue;
        stuffed.Append(bytes + copied, start - copied);
        stuffed.Append('.');
        copied = start;
    }
    stuffed.Append(bytes + copied, length - copied);
    text = std::move(stuffed);
}

void UndoDotStuffLine(KRIString& line) {
    if (line.StartsWith(".")) line.RemoveFirst(1);
}

}  // namespace kri
