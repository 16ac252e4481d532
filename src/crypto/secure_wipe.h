// SecureWipe: overwrites memory that held a secret (a key, a pass phrase, the hashing
// state of the string-to-key) so that the bytes do not outlive their use.
//
// The stores go through a volatile pointer, so the optimiser cannot drop them as dead
// writes to memory that is about to be released or go out of scope.
//
// Thread rules: none; touches only the bytes it is given.
#pragma once

#include <cstddef>

namespace kri {

// Sets the n bytes at p to zero. p may be null when n is 0.
void SecureWipe(void* p, std::size_t n);

}  // namespace kri
