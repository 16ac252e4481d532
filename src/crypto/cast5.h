// KRICast5: the module's one cipher, CAST-128 (RFC 2144) in the OpenPGP variant of cipher
// feedback mode (RFC 2440 section 12.8): a random 10-byte prefix whose last two bytes
// repeat as a check, a resynchronisation, and whole blocks with the last one filled up
// with the pad byte. The initialisation vector is 8 zero bytes. EncryptBuffer and
// DecryptBuffer wrap it for the pass-phrase messages.
//
// A new object holds a random 128-bit key and the pad byte 0. Each key size draws from a
// generator of its own (shared_random.h), seeded from the operating system's random
// source; the cipher prefix comes from that source directly.
//
// Thread rules: an object is used by one thread at a time; the generators behind it may
// be drawn from by any thread. The key and the subkeys are wiped on destruction.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crypto/cast5_block.h"
#include "foundation/buffer.h"
#include "foundation/object.h"

class KRICast5 : public KRIObject {
 public:
    KRICast5();
    ~KRICast5() override;
    KRICast5(const KRICast5&) = delete;
    KRICast5& operator=(const KRICast5&) = delete;

    // A random key of 40, 80 or 128 bits from the generator of that size. Any other size
    // returns false and changes nothing.
    bool GenerateKey(std::uint32_t bits);

    // Uses the 16 key bytes as a key of the given size (bytes beyond it zero).
    bool SetKey(const std::uint8_t key[kri::kCast5KeySize], std::uint32_t bits);

    void SetPadByte(std::uint8_t pad) { pad_ = pad; }

    // 10 + 8 * ceil(n / 8).
    static std::size_t EncryptedSize(std::size_t n);
    // n - 10, or 0 when n is below 10.
    static std::size_t DecryptedSize(std::size_t n);

    // Encrypts n bytes into out. False, writing nothing, when capacity is below
    // EncryptedSize(n) or the system's random source fails.
    bool EncryptCfb(const std::uint8_t* in, std::size_t n, std::uint8_t* out,
                    std::size_t capacity) const;

    // Decrypts n bytes into DecryptedSize(n) bytes at out. False when capacity is below
    // that, when n is below 10 or when the check bytes do not match (a wrong key, in all
    // but 1 of 65536 cases); nothing is written then.
    bool DecryptCfb(const std::uint8_t* in, std::size_t n, std::uint8_t* out,
                    std::size_t capacity) const;

 private:
    void ExpandKey();

    std::uint8_t key_[kri::kCast5KeySize] = {};
    std::uint32_t keyBits_ = 0;
    kri::Cast5Schedule schedule_ = {};
    std::uint8_t pad_ = 0;
};

namespace kri {

// Replaces data by its encryption under key: the key is cut to 16 bytes or filled up with
// zero bytes, the pad byte is a space when pad is set, else 0. Returns false, leaving
// data as it is, only when the system's random source fails.
bool EncryptBuffer(KRIBuffer& data, const std::uint8_t* key, std::uint32_t keyLength, bool pad);

// Replaces data by its decryption and returns whether the check bytes matched. Data of 10
// bytes or fewer returns false and stays as it is.
bool DecryptBuffer(KRIBuffer& data, const std::uint8_t* key, std::uint32_t keyLength);

}  // namespace kri
