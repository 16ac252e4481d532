#include "crypto/zlib_stream.h"

namespace kri {

std::uint32_t Adler32(std::uint32_t adler, const std::uint8_t* data, std::size_t n) {
    constexpr std::uint32_t kModulus = 65521;
    // 5552 bytes is the most that can be summed before b may pass 2^32.
    constexpr std::size_t kRun = 5552;
    std::uint32_t a = adler & 0xFFFF, b = adler >> 16;
    while (n > 0) {
        const std::size_t run = n < kRun ? n : kRun;
        for (std::size_t i = 0; i < run; ++i) {
            a += data[i];
            b += a;
        }
        a %= kModulus;
        b %= kModulus;
        data += run;
        n -= run;
    }
    return (b << 16) | a;
}

InflateStatus InflateZlib(const std::uint8_t* in, std::size_t n, std::size_t limit,
                          KRIBuffer& out) {
    out.Resize(0);
    // CMF: method 8 (deflate) in the low four bits, the window's log2 minus 8 above;
    // FLG: the preset-dictionary bit 5, and check bits making CMF * 256 + FLG divisible by 31.
    if (n < 2) return InflateStatus::kDamaged;
    const std::uint32_t cmf = in[0], flg = in[1];
    if ((cmf & 15) != 8 || (cmf >> 4) > 7 || (cmf * 256 + flg) % 31 != 0 || (flg & 0x20) != 0) {
        return InflateStatus::kDamaged;
    }
    std::size_t consumed = 0;
    const InflateStatus status = Inflate(in + 2, n - 2, limit, out, consumed);
    if (status != InflateStatus::kOk) return status;
    const std::uint8_t* check = in + 2 + consumed;
    if (n - 2 - consumed < 4) return InflateStatus::kDamaged;
    const std::uint32_t expected = (std::uint32_t(check[0]) << 24) |
                                   (std::uint32_t(check[1]) << 16) |
                                   (std::uint32_t(check[2]) << 8) | check[3];
    return Adler32(1, out.Data(), out.Size()) == expected ? InflateStatus::kOk
                                                          : InflateStatus::kDamaged;
}

}  // namespace kri
