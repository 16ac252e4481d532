/*
 * Builds SHA-256 and SHA-224 contexts from two independent choices: the variant and the engine.
 * The variant fixes the initial state and how many digest bytes Finish writes; the engine fixes
 * only the block function, so both variants run through the same compression code. The one-call
 * form uses the default variant and the engine BestBlocks picked.
 */
#include "crypto/sha256.h"

#include "crypto/sha256_blocks.h"

namespace kri {
namespace {

// FIPS 180-4 sections 5.3.3 and 5.3.2.
constexpr std::uint32_t kSha256Initial[8] = {
    0x6A09E667u, 0xBB67AE85u, 0x3C6EF372u, 0xA54FF53Au,
    0x510E527Fu, 0x9B05688Cu, 0x1F83D9ABu, 0x5BE0CD19u,
};
constexpr std::uint32_t kSha224Initial[8] = {
    0xC1059ED8u, 0x367CD507u, 0x3070DD17u, 0xF70E5939u,
    0xFFC00B31u, 0x68581511u, 0x64F98FA7u, 0xBEFA4FA4u,
};

Sha256BlockFunction BlocksOf(Sha256Engine engine) {
    return engine == Sha256Engine::kShaExtensions ? Sha256ShaExtensionBlocks()
                                                  : &Sha256BlocksPortable;
}

Sha256BlockFunction BestBlocks() {
    // Runs once, on the first call; later calls return the stored pointer without asking about the
    // processor again.
    static const Sha256BlockFunction best = [] {
        const Sha256BlockFunction extensions = Sha256ShaExtensionBlocks();
        return extensions != nullptr ? extensions : &Sha256BlocksPortable;
    }();
    return best;
}

// Returns a reference to the array rather than a pointer, so its length of eight stays part of the
// type.
const std::uint32_t (&InitialOf(Sha256Context::Variant variant))[8] {
    return variant == Sha256Context::Variant::kSha224 ? kSha224Initial : kSha256Initial;
}

std::size_t SizeOf(Sha256Context::Variant variant) {
    return variant == Sha256Context::Variant::kSha224 ? kSha224DigestSize : kSha256DigestSize;
}

}  // namespace

bool Sha256EngineAvailable(Sha256Engine engine) { return BlocksOf(engine) != nullptr; }

Sha256Context::Sha256Context(Variant variant)
    : context_(InitialOf(variant), BestBlocks()), size_(SizeOf(variant)) {}

Sha256Context::Sha256Context(Variant variant, Sha256Engine engine)
    : context_(InitialOf(variant), BlocksOf(engine)), size_(SizeOf(variant)) {}

void Sha256(const std::uint8_t* data, std::size_t n, std::uint8_t digest[kSha256DigestSize]) {
    Sha256Context context;
    context.Update(data, n);
    context.Finish(digest);
}

}  // namespace kri
