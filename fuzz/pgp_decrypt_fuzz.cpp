// PgpDecrypt with a fixed pass phrase over arbitrary input. An odd first byte takes the
// rest as packets and armors them first, so that the packet reader sees input that
// passed the checksum; an even one takes the rest as the armored text itself.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "crypto/armor.h"
#include "crypto/pgp_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto* rest = reinterpret_cast<const char*>(data + 1);
    const auto restSize = static_cast<std::uint32_t>(size - 1);
    KRIString armored;
    if (data[0] & 1) {
        KRIBuffer packets(restSize);
        if (restSize > 0) std::memcpy(packets.Data(), rest, restSize);
        armored = kri::ArmorWrite(packets, kri::kArmorMessage, "");
    } else {
        armored = KRIString(rest, restSize);
    }
    KRIBuffer result;
    kri::PgpDecrypt(armored, "fuzz", result);
    return 0;
}
