/*
 * Hides several hash classes behind one object: the constructor chooses the variant's alternative,
 * and Update and Finish pass their arguments to whichever it holds. The identifier is not kept, so
 * the digest size is worked out alongside.
 */
#include "crypto/pgp_hash.h"

namespace kri {
namespace {

using Context = std::variant<Sha1Context, Sha256Context, Sha512Context>;

Context ContextOf(std::uint8_t algorithm) {
    switch (algorithm) {
        case kHashSha256: return Sha256Context(Sha256Context::Variant::kSha256);
        case kHashSha224: return Sha256Context(Sha256Context::Variant::kSha224);
        case kHashSha512: return Sha512Context(Sha512Context::Variant::kSha512);
        case kHashSha384: return Sha512Context(Sha512Context::Variant::kSha384);
        // SHA-1 shares the default with unknown identifiers. A hash added to Supported but not
        // here would silently run as SHA-1, so keep Supported, ContextOf and SizeOf in step.
        default: return Sha1Context();
    }
}

// The context type alone does not settle the size: SHA-224 and SHA-256 share one class, as do
// SHA-384 and SHA-512.
std::size_t SizeOf(std::uint8_t algorithm) {
    switch (algorithm) {
        case kHashSha256: return kSha256DigestSize;
        case kHashSha224: return kSha224DigestSize;
        case kHashSha512: return kSha512DigestSize;
        case kHashSha384: return kSha384DigestSize;
        default: return kSha1DigestSize;
    }
}

}  // namespace

bool PgpHash::Supported(std::uint8_t algorithm) {
    return algorithm == kHashSha1 || algorithm == kHashSha256 || algorithm == kHashSha224 ||
           algorithm == kHashSha512 || algorithm == kHashSha384;
}

PgpHash::PgpHash(std::uint8_t algorithm)
    : context_(ContextOf(algorithm)), size_(SizeOf(algorithm)) {}

void PgpHash::Update(const std::uint8_t* data, std::size_t n) {
    std::visit([data, n](auto& context) { context.Update(data, n); }, context_);
}

void PgpHash::Finish(std::uint8_t* digest) {
    std::visit([digest](auto& context) { context.Finish(digest); }, context_);
}

}  // namespace kri
