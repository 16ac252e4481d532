/*
 * Opens and seals the body of an integrity-protected packet, working on a buffer of its own in
 * both directions. Opening checks version and length, then the repeated prefix bytes, then the
 * hash, and fills packets only once these pass. Sealing builds the same layout, hashes it and
 * encrypts it last.
 */
#include "crypto/pgp_protected.h"

#include <cstring>

#include "crypto/constant_time.h"
#include "crypto/pgp_cipher.h"
#include "crypto/sha1.h"
#include "platform/system_random.h"

namespace kri {
namespace {

constexpr std::uint8_t kVersion = 1;
// The detection code packet: new-format tag 19, length 20, then the SHA-1.
constexpr std::uint8_t kCodeHeader[2] = {0xC0 | 19, 20};
constexpr std::size_t kCodePacketSize = 2 + kSha1DigestSize;

}  // namespace

ProtectedStatus OpenProtectedData(const KRIBuffer& body, std::uint8_t cipher,
                                  const std::uint8_t* key, KRIBuffer& packets) {
    if (body.Size() < 1) return ProtectedStatus::kDamaged;
    if (body.ByteAt(0) != kVersion) return ProtectedStatus::kUnsupportedVersion;
    const std::size_t block = PgpCipher::BlockSize(cipher);
    const std::size_t size = body.Size() - 1;
    // With a 16-byte block the least is 16 + 2 + 22 = 40 bytes, which holds no packets. The
    // offsets below rely on this check.
    if (size < block + 2 + kCodePacketSize) return ProtectedStatus::kDamaged;

    KRIBuffer plain(static_cast<std::uint32_t>(size));
    std::memcpy(plain.Data(), body.Data() + 1, size);
    PgpCipher(cipher, key).CfbDecrypt(plain.Data(), size);
    const std::uint8_t* p = plain.Data();
    // A wrong key still passes about once in 65536 times, so the hash has to be checked as well.
    if (p[block - 2] != p[block] || p[block - 1] != p[block + 1]) return ProtectedStatus::kWrongKey;

    const std::size_t code = size - kCodePacketSize;
    std::uint8_t digest[kSha1DigestSize];
    // The hash covers the prefix, the packets and the two code header bytes, but not itself.
    Sha1(p, size - kSha1DigestSize, digest);
    const bool headerMatches = p[code] == kCodeHeader[0] && p[code + 1] == kCodeHeader[1];
    if (!ConstantTimeEqual(digest, p + code + 2, kSha1DigestSize) || !headerMatches) {
        return ProtectedStatus::kIntegrityFailed;
    }
    const std::size_t start = block + 2;
    packets.Resize(static_cast<std::uint32_t>(code - start));
    if (code > start) std::memcpy(packets.Data(), p + start, code - start);
    return ProtectedStatus::kOk;
}

bool SealProtectedData(const KRIBuffer& packets, std::uint8_t cipher, const std::uint8_t* key,
                       KRIBuffer& body) {
    const std::size_t block = PgpCipher::BlockSize(cipher);
    const std::size_t size = block + 2 + packets.Size() + kCodePacketSize;
    // Stopping one short of the limit leaves room for the version byte in the 32-bit size.
    if (size >= UINT32_MAX) throw KRIObject::MemoryAllocationFailure();
    KRIBuffer sealed(static_cast<std::uint32_t>(1 + size));
    // The version byte stays outside the encryption; from here offsets match those in
    // OpenProtectedData.
    std::uint8_t* p = sealed.Data() + 1;
    sealed.Data()[0] = kVersion;
    if (!platform::FillRandom(p, block)) return false;
    p[block] = p[block - 2];
    p[block + 1] = p[block - 1];
    if (packets.Size() > 0) std::memcpy(p + block + 2, packets.Data(), packets.Size());
    const std::size_t code = size - kCodePacketSize;
    std::memcpy(p + code, kCodeHeader, sizeof kCodeHeader);
    // Must follow the writing of prefix, packets and code header, and come before encryption,
    // because the hash is taken over plaintext.
    Sha1(p, size - kSha1DigestSize, p + code + 2);
    PgpCipher(cipher, key).CfbEncrypt(p, size);
    body = sealed;
    return true;
}

}  // namespace kri
