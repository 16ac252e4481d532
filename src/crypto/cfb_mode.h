// Cipher feedback mode (NIST SP 800-38A section 6.3, segments of a whole block) in place,
// over any block cipher given as a function that encrypts independent blocks. OpenPGP
// runs its ciphers this way (RFC 4880 section 13.9, without the resynchronisation of the
// old data packets, which openpgp_cfb.h keeps for CAST5). Internal to the crypto folder.
//
// Encryption is a chain: each block's keystream is the cipher of the one before. In
// decryption every keystream block comes from ciphertext already at hand, so kParallel
// blocks go to the cipher in one call.
//
// Thread rules: pure functions of their arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "crypto/secure_wipe.h"

namespace kri {

// EncryptBlocks: void(const std::uint8_t* in, std::uint8_t* out, std::size_t count).
template <std::size_t kBlock, typename EncryptBlocks>
void CfbEncryptInPlace(const EncryptBlocks& encrypt, const std::uint8_t iv[kBlock],
                       std::uint8_t* data, std::size_t n) {
    std::uint8_t feedback[kBlock];
    std::memcpy(feedback, iv, kBlock);
    for (std::size_t done = 0; done < n; done += kBlock) {
        encrypt(feedback, feedback, 1);
        const std::size_t size = n - done < kBlock ? n - done : kBlock;
        for (std::size_t i = 0; i < size; ++i) feedback[i] = data[done + i] ^= feedback[i];
    }
    SecureWipe(feedback, sizeof feedback);
}

template <std::size_t kBlock, std::size_t kParallel, typename EncryptBlocks>
void CfbDecryptInPlace(const EncryptBlocks& encrypt, const std::uint8_t iv[kBlock],
                       std::uint8_t* data, std::size_t n) {
    // stream holds the ciphertext blocks that feed the next kParallel keystream blocks:
    // the one before this batch, then all but the last of the batch.
    std::uint8_t stream[kParallel * kBlock];
    std::uint8_t previous[kBlock];
    std::memcpy(previous, iv, kBlock);
    for (std::size_t done = 0; done < n;) {
        const std::size_t size = n - done < kParallel * kBlock ? n - done : kParallel * kBlock;
        const std::size_t blocks = (size + kBlock - 1) / kBlock;
        std::memcpy(stream, previous, kBlock);
        std::memcpy(stream + kBlock, data + done, (blocks - 1) * kBlock);
        if (size == blocks * kBlock) std::memcpy(previous, data + done + size - kBlock, kBlock);
        encrypt(stream, stream, blocks);
        for (std::size_t i = 0; i < size; ++i) data[done + i] ^= stream[i];
        done += size;
    }
    SecureWipe(stream, sizeof stream);
}

}  // namespace kri
