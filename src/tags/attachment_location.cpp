/*
 * Judges an attachment location by its characters alone, without touching the disk, and cuts the
 * file name out of it.
 */
#include "tags/attachment_location.h"

namespace kri {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool IsConfinedLocation(const KRIString& location) {
    const std::uint32_t length = location.Length();
    if (length > 0 && IsSeparator(location.CharAt(0))) return false;
    if (length > 1 && IsDriveLetter(location.CharAt(0)) && location.CharAt(1) == ':') return false;
    std::uint32_t start = 0;
    // Goes one step past the end to close the last segment: in "a/.." that is i = 4 with start =
    // 2, so the length is 2 and the location is refused.
    for (std::uint32_t i = 0; i <= length; ++i) {
        if (i < length && !IsSeparator(location.CharAt(i))) continue;
        if (i - start == 2 && location.CharAt(start) == '.' && location.CharAt(start + 1) == '.') return false;
        start = i + 1;
    }
    return true;
}

KRIString AttachmentName(const KRIString& location) {
    std::uint32_t slash = 0;
    if (!location.Find('/', location.Length(), location.Length(), kBackward, slash)) return location;
    return location.Substring(slash + 1);
}

}  // namespace kri
