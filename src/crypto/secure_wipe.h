// Wiping secrets (keys, pass phrases, the input of the string-to-key) so that their bytes
// do not outlive their use: raw memory, a buffer's bytes when a scope ends, and a text.
//
// The optimiser cannot drop the stores as dead writes to memory that is about to be
// released or go out of scope. The raw form is inline, so that a wipe of a fixed size
// compiles to a few stores.
//
// Thread rules: each function touches only what it is given.
#pragma once

#include <cstddef>
#include <cstring>

#include "foundation/buffer.h"
#include "foundation/text_string.h"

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

// Zeroes the text's bytes and leaves it empty. A text whose representation is shared
// gets a copy of its own first, so wipe the last holder of a secret.
void SecureWipe(KRIString& text);

// Zeroes a buffer's bytes when the scope that holds it ends, however it ends.
class ScopedWipe {
 public:
    explicit ScopedWipe(KRIBuffer& buffer) : buffer_(buffer) {}
    ~ScopedWipe() { SecureWipe(buffer_.Data(), buffer_.Size()); }
    ScopedWipe(const ScopedWipe&) = delete;
    ScopedWipe& operator=(const ScopedWipe&) = delete;

 private:
    KRIBuffer& buffer_;
};

}  // namespace kri
