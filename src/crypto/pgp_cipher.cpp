/*
 * Picks the cipher once, in the constructor, and sends each later call to either the AES routines
 * or the generic feedback templates over CAST5. No feedback state is kept between calls: each
 * starts again from the zero vector, so a message must be passed whole, not in pieces.
 */
#include "crypto/pgp_cipher.h"

#include "crypto/cfb_mode.h"

namespace kri {
namespace {

// Sized for the larger AES block; CAST5 uses the first 8 bytes.
const std::uint8_t kZeroVector[kLargestCipherBlock] = {};

// CAST5 blocks one after another: the cipher has no batch form.
struct Cast5Blocks {
    // A reference, so the schedule must outlive this object; here it is a temporary that lasts for
    // one call.
    const Cast5Schedule& schedule;
    void operator()(const std::uint8_t* in, std::uint8_t* out, std::size_t count) const {
        for (std::size_t i = 0; i < count; ++i)
            Cast5EncryptBlock(schedule, in + 8 * i, out + 8 * i);
    }
};

}  // namespace

std::size_t PgpCipher::KeySize(std::uint8_t algorithm) {
    switch (algorithm) {
        case kCipherCast5: return kCast5KeySize;
        case kCipherAes128: return 16;
        case kCipherAes192: return 24;
        case kCipherAes256: return 32;
        default: return 0;
    }
}

// Anything but CAST5 gets the AES size, even an identifier that KeySize answers with 0, so ask
// KeySize first.
std::size_t PgpCipher::BlockSize(std::uint8_t algorithm) {
    return algorithm == kCipherCast5 ? kCast5BlockSize : kAesBlockSize;
}

PgpCipher::PgpCipher(std::uint8_t algorithm, const std::uint8_t* key)
    : aes_(algorithm != kCipherCast5),
      blockSize_(BlockSize(algorithm)),
      aesSchedule_(),
      cast5Schedule_() {
    if (aes_) {
        AesExpandKey(key, KeySize(algorithm), aesSchedule_);
    } else {
        Cast5ExpandKey(key, 128, cast5Schedule_);
    }
}

// Both schedules are wiped without asking which was used; the constructor clears both, so the idle
// one holds zeros.
PgpCipher::~PgpCipher() {
    AesWipeSchedule(aesSchedule_);
    Cast5WipeSchedule(cast5Schedule_);
}

void PgpCipher::CfbEncrypt(std::uint8_t* data, std::size_t n) const {
    if (aes_) {
        Aes().cfbEncrypt(aesSchedule_, kZeroVector, data, n);
    } else {
        CfbEncryptInPlace<kCast5BlockSize>(Cast5Blocks{cast5Schedule_}, kZeroVector, data, n);
    }
}

void PgpCipher::CfbDecrypt(std::uint8_t* data, std::size_t n) const {
    if (aes_) {
        Aes().cfbDecrypt(aesSchedule_, kZeroVector, data, n);
    } else {
        CfbDecryptInPlace<kCast5BlockSize, 4>(Cast5Blocks{cast5Schedule_}, kZeroVector, data, n);
    }
}

}  // namespace kri
