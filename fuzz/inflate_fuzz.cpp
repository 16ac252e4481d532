// libFuzzer target for inflate. The first byte chooses what the rest is:
//   0 mod 3: a raw DEFLATE stream, inflated under a limit taken from the next two bytes;
//   1 mod 3: a zlib stream;
//   2 mod 3: plain bytes, which the tests' repeat encoder compresses (with a period taken
//            from the next byte) and inflate must give back exactly.
// Beyond crashes, hangs and reads outside a buffer, it checks what must hold for a raw
// stream inflated whole: the output never passes the limit; the bytes after the
// consumed ones are never needed (the stream cut there inflates the same); the output's
// own size is limit enough, one byte less is not.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "crypto/deflate_test_streams.h"
#include "crypto/inflate.h"
#include "crypto/zlib_stream.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

bool Same(const KRIBuffer& a, const KRIBuffer& b) {
    return a.Size() == b.Size() &&
           (a.Size() == 0 || std::memcmp(a.Data(), b.Data(), a.Size()) == 0);
}

void Raw(const std::uint8_t* in, std::size_t n) {
    if (n < 2) return;
    const std::size_t limit = (std::size_t(in[0]) << 8 | in[1]) << 6;  // up to 4 MiB
    in += 2;
    n -= 2;
    KRIBuffer out;
    std::size_t consumed = 0;
    const kri::InflateStatus status = kri::Inflate(in, n, limit, out, consumed);
    Require(out.Size() <= limit);
    if (status != kri::InflateStatus::kOk) return;
    Require(consumed <= n);
    KRIBuffer cut, exact;
    std::size_t again = 0;
    Require(kri::Inflate(in, consumed, limit, cut, again) == kri::InflateStatus::kOk &&
            again == consumed);
    Require(Same(cut, out));
    Require(kri::Inflate(in, n, out.Size(), exact, again) == kri::InflateStatus::kOk &&
            Same(exact, out));
    if (out.Size() > 0)
        Require(kri::Inflate(in, n, out.Size() - 1, exact, again) == kri::InflateStatus::kTooLarge);
}

void Zlib(const std::uint8_t* in, std::size_t n) {
    KRIBuffer out;
    if (kri::InflateZlib(in, n, 1 << 22, out) != kri::InflateStatus::kOk) return;
    Require(out.Size() <= (1u << 22));
}

void RoundTrip(const std::uint8_t* in, std::size_t n) {
    if (n < 1) return;
    const std::uint32_t period = in[0] % 32 + 1;
    const std::vector<std::uint8_t> plain(in + 1, in + n);
    const std::vector<std::uint8_t> stream = kri::testing::DeflateRepeats(plain, period);
    KRIBuffer out;
    std::size_t consumed = 0;
    Require(kri::Inflate(stream.data(), stream.size(), plain.size(), out, consumed) ==
            kri::InflateStatus::kOk);
    Require(consumed == stream.size() && out.Size() == plain.size());
    Require(plain.empty() || std::memcmp(out.Data(), plain.data(), plain.size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    switch (data[0] % 3) {
        case 0: Raw(data + 1, size - 1); break;
        case 1: Zlib(data + 1, size - 1); break;
        default: RoundTrip(data + 1, size - 1); break;
    }
    return 0;
}
