// SecureWipe: overwrites memory that held a secret (a key, a pass phrase, the hashing
// state of the string-to-key) so that the bytes do not outlive their use.
//
// The optimiser cannot drop the stores as dead writes to memory that is about to be
// released or go out of scope. Inline, so that a wipe of a fixed size compiles to a few
// stores.
//
// Thread rules: none; touches only the bytes it is given.
#pragma once

#include <cstddef>
#include <cstring>

namespace kri {

// Sets the n bytes at p to zero. p may be null when n is 0.
inline void SecureWipe(void* p, std::size_t n) {
    if (n == 0) return;
#if defined(__GNUC__)
    // The empty assembly statement claims to read the memory, so the stores must happen.
    std::memset(p, 0, n);
    __asm__ __volatile__("" : : "r"(p) : "memory");
#else
    volatile unsigned char* bytes = static_cast<volatile unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = 0;
#endif
}

}  // namespace kri
