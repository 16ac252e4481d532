// SystemHandle: an operating-system handle (a socket or an open file) held as a small
// value, or none. Copying one does not duplicate what it names, so exactly one copy is
// handed to the matching Close. The tag keeps socket and file handles apart, so neither
// can be passed where the other is expected.
//
// Thread rules: a plain value; what it names is used by one thread at a time.
#pragma once

#include <cstdint>

namespace kri::platform {

template <typename Tag>
struct SystemHandle {
    // The invalid value on every platform: -1 for a descriptor, INVALID_SOCKET and
    // INVALID_HANDLE_VALUE as numbers.
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t value = kNone;

    bool IsValid() const { return value != kNone; }
};

}  // namespace kri::platform
