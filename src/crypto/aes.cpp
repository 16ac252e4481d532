#include "crypto/aes.h"

#include <cstring>

#include "crypto/aes_bitsliced.h"
#include "crypto/cfb_mode.h"
#include "crypto/secure_wipe.h"

namespace kri {
namespace {

// SubWord of the key schedule on the bitsliced S-box: no table indexed by key bytes.
void SubWord(std::uint8_t word[4]) {
    std::uint8_t block[kAesBlockSize] = {};
    std::memcpy(block, word, 4);
    std::uint64_t planes[8];
    AesSlice(block, 1, planes);
    AesSubBytesSliced(planes);
    AesUnslice(planes, 1, block);
    std::memcpy(word, block, 4);
    SecureWipe(block, sizeof block);
    SecureWipe(planes, sizeof planes);
}

// Round key r in the bitsliced form, the same in each of the four lanes.
void SliceRoundKey(const std::uint8_t key[kAesBlockSize], std::uint64_t sliced[8]) {
    std::uint8_t lanes[kAesSlicedBlocks * kAesBlockSize];
    for (std::size_t b = 0; b < kAesSlicedBlocks; ++b)
        std::memcpy(lanes + b * kAesBlockSize, key, kAesBlockSize);
    AesSlice(lanes, kAesSlicedBlocks, sliced);
    SecureWipe(lanes, sizeof lanes);
}

void PortableCfbEncrypt(const AesSchedule& schedule, const std::uint8_t iv[kAesBlockSize],
                        std::uint8_t* data, std::size_t n) {
    const auto encrypt = [&schedule](const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
        AesEncryptBlocksSliced(schedule, in, out, count);
    };
    CfbEncryptInPlace<kAesBlockSize>(encrypt, iv, data, n);
}

void PortableCfbDecrypt(const AesSchedule& schedule, const std::uint8_t iv[kAesBlockSize],
                        std::uint8_t* data, std::size_t n) {
    const auto encrypt = [&schedule](const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
        AesEncryptBlocksSliced(schedule, in, out, count);
    };
    CfbDecryptInPlace<kAesBlockSize, kAesSlicedBlocks>(encrypt, iv, data, n);
}

constexpr AesFunctions kPortable = {&AesEncryptBlocksSliced, &PortableCfbEncrypt,
                                    &PortableCfbDecrypt};

}  // namespace

const AesFunctions* AesEngineFunctions(AesEngine engine) {
    return engine == AesEngine::kAesInstructions ? AesInstructionFunctions() : &kPortable;
}

const AesFunctions& Aes() {
    static const AesFunctions* const best = [] {
        const AesFunctions* instructions = AesInstructionFunctions();
        return instructions != nullptr ? instructions : &kPortable;
    }();
    return *best;
}

// FIPS 197 section 5.2: Nk key words, then each word the XOR of the word Nk before and
// the word before, transformed at every Nk-th word (and half-way for 256-bit keys).
bool AesExpandKey(const std::uint8_t* key, std::size_t size, AesSchedule& schedule) {
    if (size != 16 && size != 24 && size != 32) return false;
    const std::size_t nk = size / 4;
    schedule.rounds = static_cast<std::uint32_t>(nk + 6);
    const std::size_t words = 4 * (schedule.rounds + 1);
    std::uint8_t* w = &schedule.keys[0][0];
    std::memcpy(w, key, size);
    std::uint8_t rcon = 0x01;
    for (std::size_t i = nk; i < words; ++i) {
        std::uint8_t temp[4];
        std::memcpy(temp, w + 4 * (i - 1), 4);
        if (i % nk == 0) {
            const std::uint8_t first = temp[0];
            std::memmove(temp, temp + 1, 3);
            temp[3] = first;
            SubWord(temp);
            temp[0] ^= rcon;
            rcon = static_cast<std::uint8_t>((rcon << 1) ^ ((rcon >> 7) * 0x1B));
        } else if (nk > 6 && i % nk == 4) {
            SubWord(temp);
        }
        for (int k = 0; k < 4; ++k) w[4 * i + k] = w[4 * (i - nk) + k] ^ temp[k];
        SecureWipe(temp, sizeof temp);
    }
    for (std::uint32_t r = 0; r <= schedule.rounds; ++r)
        SliceRoundKey(schedule.keys[r], schedule.sliced[r]);
    return true;
}

void AesWipeSchedule(AesSchedule& schedule) {
    SecureWipe(&schedule, sizeof schedule);
}

}  // namespace kri
