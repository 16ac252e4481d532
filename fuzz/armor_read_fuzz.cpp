// ArmorRead over arbitrary text: it must end, touch nothing outside its buffers, and give
// either nothing or data whose armor it reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "crypto/armor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const KRIString text(reinterpret_cast<const char*>(data), static_cast<std::uint32_t>(size));
    KRIBuffer result;
    kri::ArmorRead(text, result);
    if (result.Size() == 0) return 0;
    KRIBuffer again;
    kri::ArmorRead(kri::ArmorWrite(result, kri::kArmorMessage, ""), again);
    if (again.Size() != result.Size() ||
        std::memcmp(again.Data(), result.Data(), result.Size()) != 0) {
        __builtin_trap();
    }
    return 0;
}
