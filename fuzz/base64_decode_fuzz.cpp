// Base64 over arbitrary bytes: decoding any text ends without touching anything outside
// its buffers and gives the same bytes fed whole or in two pieces; encoding any bytes and
// decoding the text gives the bytes back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "crypto/base64.h"
#include "crypto/base64_core.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void DecodeInPieces(const std::uint8_t* text, std::size_t n) {
    std::vector<std::uint8_t> whole(kri::Base64DecodedCapacity(n + 3));
    kri::Base64Decoder oneGo;
    whole.resize(oneGo.Feed(text, n, whole.data()));

    const std::size_t split = n == 0 ? 0 : text[0] % (n + 1);
    std::vector<std::uint8_t> pieces(kri::Base64DecodedCapacity(n + 6));
    kri::Base64Decoder twoGoes;
    std::size_t produced = twoGoes.Feed(text, split, pieces.data());
    produced += twoGoes.Feed(text + split, n - split, pieces.data() + produced);
    pieces.resize(produced);
    Check(pieces == whole);
}

void RoundTrip(const std::uint8_t* bytes, std::size_t n) {
    KRIBuffer buffer(static_cast<std::uint32_t>(n));
    if (n > 0) std::memcpy(buffer.Data(), bytes, n);
    KRIStringSource source(kri::Base64Encode(buffer));
    const KRIBuffer back = kri::Base64Decode(source);
    Check(back.Size() == n && (n == 0 || std::memcmp(back.Data(), bytes, n) == 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DecodeInPieces(data, size);
    RoundTrip(data, size);
    KRIStringSource source(
        KRIString(reinterpret_cast<const char*>(data), static_cast<std::uint32_t>(size)));
    kri::Base64Decode(source);
    return 0;
}
