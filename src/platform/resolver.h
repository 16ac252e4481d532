// The system's resolver behind the name lookups of network.h: one lookup of a name's
// first IPv4 address (and, when asked, its canonical name), bounded by a time limit and
// given up at the network cut, and the machine's own name. Dotted IPv4 text never comes
// here; name_lookup.cpp reads it itself.
//
// A lookup runs in the system's background resolver while the caller waits; a lookup
// given up is cancelled, or, when the resolver is already working on it, its request
// block is left to the resolver and freed by a later lookup once the resolver is done.
// No code of ours runs on the resolver's threads, so nothing of it is left to unload.
// Where no background resolver can be used (Windows 7, and a build with the thread
// sanitizer) a lookup is a plain blocking one, bounded only by the resolver's own limits.
//
// Thread rules: both functions may be called from any thread holding the network
// started.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/network.h"

namespace kri::platform {

struct ResolvedName {
    std::uint32_t address = 0;
    // The canonical name, NUL-terminated; empty when not asked for, when the resolver
    // gave none or when it does not fit.
    char canonical[1025] = {};
};

// REQUIRES: name is not null or empty.
NetResult ResolveName(const char* name, bool wantCanonical, int timeoutMs, ResolvedName& out);

// The machine's name as the system knows it (gethostname), NUL-terminated. False when
// it cannot be read or does not fit in size bytes.
bool ReadMachineName(char* out, std::size_t size);

}  // namespace kri::platform
