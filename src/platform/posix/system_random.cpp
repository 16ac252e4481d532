// The random source on Linux: getrandom(2) from the kernel's pool, which blocks only
// until the pool is first seeded at boot. A call may return fewer bytes than asked for
// (above 256 bytes, when a signal arrives), so it loops.
#include <sys/random.h>

#include <cerrno>
#include <cstdint>

#include "platform/immortal.h"
#include "platform/system_random.h"

namespace kri::platform {
namespace {

class KernelRandom final : public RandomSource {
 public:
    bool Fill(void* out, std::size_t n) const override {
        auto* bytes = static_cast<std::uint8_t*>(out);
        while (n > 0) {
            const ssize_t got = getrandom(bytes, n, 0);
            if (got < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            bytes += got;
            n -= static_cast<std::size_t>(got);
        }
        return true;
    }
};

}  // namespace

const RandomSource& SystemRandomSource() { return Immortal<KernelRandom>(); }

}  // namespace kri::platform
