#include "foundation/byte_source.h"

#include <algorithm>
#include <cstring>

std::uint32_t KRIByteSource::Read(std::uint8_t* out, std::uint32_t count) {
    std::uint32_t n = 0;
    while (n < count && Next(out[n])) ++n;
    return n;
}

bool KRIStringSource::Next(std::uint8_t& byte) {
    if (position_ >= text_.Length()) return false;
    const auto next = static_cast<std::uint8_t>(text_.CharAt(position_));
    if (next == 0) return false;
    byte = next;
    ++position_;
    return true;
}

std::uint32_t KRIStringSource::Read(std::uint8_t* out, std::uint32_t count) {
    const char* next = text_.CStr() + position_;
    std::uint32_t n = std::min(count, text_.Length() - std::min(position_, text_.Length()));
    if (const void* nul = std::memchr(next, '\0', n))
        n = std::uint32_t(static_cast<const char*>(nul) - next);
    std::memcpy(out, next, n);
    position_ += n;
    return n;
}
