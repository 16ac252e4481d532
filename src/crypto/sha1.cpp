#include "crypto/sha1.h"

#include <cstring>

#include "crypto/byte_order.h"
#include "crypto/secure_wipe.h"
#include "crypto/sha1_blocks.h"

namespace kri {
namespace {

Sha1BlockFunction BlocksOf(Sha1Engine engine) {
    return engine == Sha1Engine::kShaExtensions ? Sha1ShaExtensionBlocks() : &Sha1BlocksPortable;
}

// Hashes the whole blocks in place and pads only the tail (FIPS 180-1, section 4): the
// rest of the input, a 0x80 byte, zeros, and the length in bits as a 64-bit big-endian
// number, in one block or, when fewer than 9 bytes are free, two.
void Digest(Sha1BlockFunction blocks, const std::uint8_t* data, std::size_t n,
            std::uint8_t digest[kSha1DigestSize]) {
    std::uint32_t state[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    const std::size_t whole = n / 64;
    if (whole > 0) blocks(state, data, whole);

    std::uint8_t tail[128] = {};
    const std::size_t rest = n - whole * 64;
    const std::size_t tailSize = rest < 56 ? 64 : 128;
    if (rest > 0) std::memcpy(tail, data + whole * 64, rest);
    tail[rest] = 0x80;
    const std::uint64_t bits = static_cast<std::uint64_t>(n) * 8;
    for (int i = 0; i < 8; ++i) tail[tailSize - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
    blocks(state, tail, tailSize / 64);
    SecureWipe(tail, sizeof tail);

    for (int i = 0; i < 5; ++i) StoreBigEndian32(digest + 4 * i, state[i]);
    SecureWipe(state, sizeof state);
}

Sha1BlockFunction BestBlocks() {
    const Sha1BlockFunction extensions = Sha1ShaExtensionBlocks();
    return extensions != nullptr ? extensions : &Sha1BlocksPortable;
}

}  // namespace

bool Sha1EngineAvailable(Sha1Engine engine) { return BlocksOf(engine) != nullptr; }

void Sha1(const std::uint8_t* data, std::size_t n, std::uint8_t digest[kSha1DigestSize]) {
    static const Sha1BlockFunction best = BestBlocks();
    Digest(best, data, n, digest);
}

void Sha1With(Sha1Engine engine, const std::uint8_t* data, std::size_t n,
              std::uint8_t digest[kSha1DigestSize]) {
    Digest(BlocksOf(engine), data, n, digest);
}

}  // namespace kri
