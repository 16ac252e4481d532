/*
 * Hands out a text byte by byte; position_ stays at a NUL, so the end repeats.
 */
#include "crypto/byte_source.h"

bool KRIStringSource::Next(std::uint8_t& byte) {
    if (position_ >= text_.Length()) return false;
    const auto next = static_cast<std::uint8_t>(text_.CharAt(position_));
    if (next == 0) return false;
    byte = next;
    ++position_;
    return true;
}
