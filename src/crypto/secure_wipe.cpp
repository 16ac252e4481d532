#include "crypto/secure_wipe.h"

namespace kri {

void SecureWipe(void* p, std::size_t n) {
    volatile unsigned char* bytes = static_cast<volatile unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = 0;
}

}  // namespace kri
