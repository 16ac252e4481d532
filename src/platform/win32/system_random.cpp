// The random source on Windows: RtlGenRandom, exported by ADVAPI32 as SystemFunction036,
// takes at most a ULONG of bytes per call.
#include <windows.h>
#include <ntsecapi.h>

#include <cstdint>

#include "platform/immortal.h"
#include "platform/system_random.h"

namespace kri::platform {
namespace {

class SystemFunctionRandom final : public RandomSource {
 public:
    bool Fill(void* out, std::size_t n) const override {
        constexpr std::size_t kLargestCall = 1u << 30;
        auto* bytes = static_cast<std::uint8_t*>(out);
        while (n > 0) {
            const std::size_t part = n < kLargestCall ? n : kLargestCall;
            if (!RtlGenRandom(bytes, static_cast<ULONG>(part))) return false;
            bytes += part;
            n -= part;
        }
        return true;
    }
};

}  // namespace

const RandomSource& SystemRandomSource() { return Immortal<SystemFunctionRandom>(); }

}  // namespace kri::platform
