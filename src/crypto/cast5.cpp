/*
 * Keeps a CAST-128 key together with its expanded schedule and runs the OpenPGP feedback routines
 * on that schedule. GenerateKey and SetKey both store key_ and keyBits_ before calling ExpandKey,
 * which reads the two; the constructor generates a key, so an object can encrypt at once. The
 * buffer functions make a cipher for the one call, replace its random key with the caller's, and
 * work into a second buffer that is assigned to data at the end.
 */
#include "crypto/cast5.h"

#include <algorithm>
#include <cstring>

#include "crypto/byte_order.h"
#include "crypto/openpgp_cfb.h"
#include "crypto/secure_wipe.h"
#include "crypto/shared_random.h"
#include "platform/system_random.h"

namespace {

// The generator of each key size, made on first use.
KRISharedRandom& KeyGenerator(std::uint32_t bits) {
    static KRISharedRandom bits40, bits80, bits128;
    return bits == 40 ? bits40 : bits == 80 ? bits80 : bits128;
}

// Gives the cipher the first 16 bytes of key, or key filled up with zero bytes, as a
// 128-bit key.
void SetFittedKey(KRICast5& cipher, const std::uint8_t* key, std::uint32_t keyLength) {
    // Starting from zeros does the filling up. The size passed on is 128 whatever keyLength is, so
    // a 5-byte key also runs 16 rounds, not 12.
    std::uint8_t fitted[kri::kCast5KeySize] = {};
    if (key != nullptr) std::memcpy(fitted, key, std::min<std::size_t>(keyLength, sizeof fitted));
    cipher.SetKey(fitted, 128);
    kri::SecureWipe(fitted, sizeof fitted);
}

// Refuses results that a KRIBuffer cannot hold, like a request the allocator refuses.
std::uint32_t BufferSize(std::size_t n) {
    // Encryption adds 10 bytes and rounds up to whole blocks, so data that fits a buffer can have
    // a result that does not; a plain cast would wrap to a small size.
    if (n > UINT32_MAX) throw KRIObject::MemoryAllocationFailure();
    return static_cast<std::uint32_t>(n);
}

}  // namespace

KRICast5::KRICast5() { GenerateKey(128); }

KRICast5::~KRICast5() {
    kri::SecureWipe(key_, sizeof key_);
    kri::Cast5WipeSchedule(schedule_);
}

bool KRICast5::GenerateKey(std::uint32_t bits) {
    if (bits != 40 && bits != 80 && bits != 128) return false;
    // Words that are not drawn stay zero and become the zero tail of a short key.
    std::uint32_t words[4] = {};
    const std::size_t count = bits == 40 ? 2 : bits == 80 ? 3 : 4;
    KeyGenerator(bits).Draw(words, count);
    // Only the key's own bits stay: 5 bytes of a 40-bit key, 10 of an 80-bit one.
    if (bits == 40) words[1] &= 0xFF000000u;
    if (bits == 80) words[2] &= 0xFFFF0000u;
    // Storing the high byte first puts the bits kept by the masks at the front: for 40 bits,
    // words[1] = 0xAB000000 gives key_[4] = 0xAB and zeros after it.
    for (int i = 0; i < 4; ++i) kri::StoreBigEndian32(key_ + 4 * i, words[i]);
    kri::SecureWipe(words, sizeof words);
    keyBits_ = bits;
    ExpandKey();
    return true;
}

// bits selects just the number of rounds. The schedule reads all 16 bytes, so the caller must zero
// those beyond the key's size.
bool KRICast5::SetKey(const std::uint8_t key[kri::kCast5KeySize], std::uint32_t bits) {
    std::memcpy(key_, key, sizeof key_);
    keyBits_ = bits;
    ExpandKey();
    return true;
}

void KRICast5::ExpandKey() { kri::Cast5ExpandKey(key_, keyBits_, schedule_); }

std::size_t KRICast5::EncryptedSize(std::size_t n) { return kri::CfbEncryptedSize(n); }

std::size_t KRICast5::DecryptedSize(std::size_t n) { return kri::CfbDecryptedSize(n); }

bool KRICast5::EncryptCfb(const std::uint8_t* in, std::size_t n, std::uint8_t* out,
                          std::size_t capacity) const {
    if (capacity < EncryptedSize(n)) return false;
    std::uint8_t random[kri::kCfbRandomSize];
    if (!kri::platform::FillRandom(random, sizeof random)) return false;
    kri::CfbEncrypt(schedule_, random, pad_, in, n, out);
    kri::SecureWipe(random, sizeof random);
    return true;
}

bool KRICast5::DecryptCfb(const std::uint8_t* in, std::size_t n, std::uint8_t* out,
                          std::size_t capacity) const {
    if (capacity < DecryptedSize(n)) return false;
    return kri::CfbDecrypt(schedule_, in, n, out);
}

namespace kri {

bool EncryptBuffer(KRIBuffer& data, const std::uint8_t* key, std::uint32_t keyLength, bool pad) {
    KRICast5 cipher;
    SetFittedKey(cipher, key, keyLength);
    if (pad) cipher.SetPadByte(' ');
    // 20 bytes of data need 10 + 24 = 34.
    KRIBuffer encrypted(BufferSize(KRICast5::EncryptedSize(data.Size())));
    if (!cipher.EncryptCfb(data.Data(), data.Size(), encrypted.Data(), encrypted.Size()))
        return false;
    data = encrypted;
    return true;
}

bool DecryptBuffer(KRIBuffer& data, const std::uint8_t* key, std::uint32_t keyLength) {
    const std::size_t size = KRICast5::DecryptedSize(data.Size());
    if (size == 0) return false;
    KRICast5 cipher;
    SetFittedKey(cipher, key, keyLength);
    // When the check bytes do not match, nothing is written here, and data becomes these zeros.
    // After a match the padding is still there: 34 bytes give 24, even if 20 were encrypted.
    KRIBuffer decrypted(static_cast<std::uint32_t>(size), KRIBuffer::kZero);
    const bool matched =
        cipher.DecryptCfb(data.Data(), data.Size(), decrypted.Data(), decrypted.Size());
    data = decrypted;
    return matched;
}

}  // namespace kri
