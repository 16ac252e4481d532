/*
 * Joins the SHA-1 initial state and a block function in a digest context, which the one-call forms
 * feed once and finish. The default forms take the engine BestBlocks settled on, while the others
 * look up the one named. An engine that cannot run shows as a null block function, which
 * Sha1EngineAvailable tests for.
 */
#include "crypto/sha1.h"

#include "crypto/sha1_blocks.h"

namespace kri {
namespace {

constexpr std::uint32_t kInitial[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u,
                                       0xC3D2E1F0u};

Sha1BlockFunction BlocksOf(Sha1Engine engine) {
    return engine == Sha1Engine::kShaExtensions ? Sha1ShaExtensionBlocks() : &Sha1BlocksPortable;
}

Sha1BlockFunction BestBlocks() {
    // Settled on the first call and kept; C++ makes this initialisation safe when several threads
    // arrive together.
    static const Sha1BlockFunction best = [] {
        const Sha1BlockFunction extensions = Sha1ShaExtensionBlocks();
        return extensions != nullptr ? extensions : &Sha1BlocksPortable;
    }();
    return best;
}

}  // namespace

bool Sha1EngineAvailable(Sha1Engine engine) { return BlocksOf(engine) != nullptr; }

Sha1Context::Sha1Context() : context_(kInitial, BestBlocks()) {}

Sha1Context::Sha1Context(Sha1Engine engine) : context_(kInitial, BlocksOf(engine)) {}

void Sha1(const std::uint8_t* data, std::size_t n, std::uint8_t digest[kSha1DigestSize]) {
    Sha1Context context;
    context.Update(data, n);
    context.Finish(digest);
}

void Sha1With(Sha1Engine engine, const std::uint8_t* data, std::size_t n,
              std::uint8_t digest[kSha1DigestSize]) {
    Sha1Context context(engine);
    context.Update(data, n);
    context.Finish(digest);
}

}  // namespace kri
