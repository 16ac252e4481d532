// The AES engine on the x86 AES instructions (AESENC, AESENCLAST).
//
// Only these functions are compiled for the AES and SSE4.1 instruction sets; they are
// handed out only after cpuid reported them. The round keys stay in registers for a
// whole call. Cipher feedback decryption keeps eight blocks in flight, as the keystream
// of each comes from ciphertext already at hand; encryption is a chain of single blocks.
#include "crypto/aes_bitsliced.h"
#include "crypto/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstring>

#define KRI_AES_TARGET __attribute__((target("aes,sse4.1")))
#endif

namespace kri {

#if defined(__x86_64__) || defined(__i386__)
namespace {

constexpr std::size_t kInFlight = 8;

struct RoundKeys {
    __m128i key[15];
    std::uint32_t rounds;
};

KRI_AES_TARGET inline RoundKeys Load(const AesSchedule& schedule) {
    RoundKeys keys;
    keys.rounds = schedule.rounds;
    for (std::uint32_t r = 0; r <= schedule.rounds; ++r)
        keys.key[r] = _mm_load_si128(reinterpret_cast<const __m128i*>(schedule.keys[r]));
    return keys;
}

KRI_AES_TARGET inline __m128i Encrypt(const RoundKeys& keys, __m128i block) {
    block = _mm_xor_si128(block, keys.key[0]);
    for (std::uint32_t r = 1; r < keys.rounds; ++r) block = _mm_aesenc_si128(block, keys.key[r]);
    return _mm_aesenclast_si128(block, keys.key[keys.rounds]);
}

// Eight blocks through the rounds side by side.
KRI_AES_TARGET inline void EncryptEight(const RoundKeys& keys, __m128i blocks[kInFlight]) {
    for (std::size_t i = 0; i < kInFlight; ++i) blocks[i] = _mm_xor_si128(blocks[i], keys.key[0]);
    for (std::uint32_t r = 1; r < keys.rounds; ++r)
        for (std::size_t i = 0; i < kInFlight; ++i)
            blocks[i] = _mm_aesenc_si128(blocks[i], keys.key[r]);
    for (std::size_t i = 0; i < kInFlight; ++i)
        blocks[i] = _mm_aesenclast_si128(blocks[i], keys.key[keys.rounds]);
}

KRI_AES_TARGET __m128i LoadBlock(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

KRI_AES_TARGET void StoreBlock(std::uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// XORs the first size bytes of keystream into data.
KRI_AES_TARGET void XorPartial(__m128i keystream, std::uint8_t* data, std::size_t size) {
    std::uint8_t bytes[kAesBlockSize];
    StoreBlock(bytes, keystream);
    for (std::size_t i = 0; i < size; ++i) data[i] ^= bytes[i];
    std::memset(bytes, 0, sizeof bytes);
}

KRI_AES_TARGET void EncryptBlocks(const AesSchedule& schedule, const std::uint8_t* in,
                                  std::uint8_t* out, std::size_t count) {
    const RoundKeys keys = Load(schedule);
    for (std::size_t i = 0; i < count; ++i)
        StoreBlock(out + 16 * i, Encrypt(keys, LoadBlock(in + 16 * i)));
}

KRI_AES_TARGET void CfbEncrypt(const AesSchedule& schedule, const std::uint8_t iv[kAesBlockSize],
                               std::uint8_t* data, std::size_t n) {
    const RoundKeys keys = Load(schedule);
    __m128i feedback = LoadBlock(iv);
    std::size_t done = 0;
    for (; done + kAesBlockSize <= n; done += kAesBlockSize) {
        feedback = _mm_xor_si128(Encrypt(keys, feedback), LoadBlock(data + done));
        StoreBlock(data + done, feedback);
    }
    if (done < n) XorPartial(Encrypt(keys, feedback), data + done, n - done);
}

KRI_AES_TARGET void CfbDecrypt(const AesSchedule& schedule, const std::uint8_t iv[kAesBlockSize],
                               std::uint8_t* data, std::size_t n) {
    const RoundKeys keys = Load(schedule);
    __m128i previous = LoadBlock(iv);
    std::size_t done = 0;
    for (; done + kInFlight * kAesBlockSize <= n; done += kInFlight * kAesBlockSize) {
        __m128i cipher[kInFlight], stream[kInFlight];
        for (std::size_t i = 0; i < kInFlight; ++i) cipher[i] = LoadBlock(data + done + 16 * i);
        stream[0] = previous;
        for (std::size_t i = 1; i < kInFlight; ++i) stream[i] = cipher[i - 1];
        EncryptEight(keys, stream);
        for (std::size_t i = 0; i < kInFlight; ++i)
            StoreBlock(data + done + 16 * i, _mm_xor_si128(stream[i], cipher[i]));
        previous = cipher[kInFlight - 1];
    }
    for (; done + kAesBlockSize <= n; done += kAesBlockSize) {
        const __m128i cipher = LoadBlock(data + done);
        StoreBlock(data + done, _mm_xor_si128(Encrypt(keys, previous), cipher));
        previous = cipher;
    }
    if (done < n) XorPartial(Encrypt(keys, previous), data + done, n - done);
}

constexpr AesFunctions kInstructions = {&EncryptBlocks, &CfbEncrypt, &CfbDecrypt};

}  // namespace

const AesFunctions* AesInstructionFunctions() {
    return CpuHasAesInstructions() ? &kInstructions : nullptr;
}

#else

const AesFunctions* AesInstructionFunctions() { return nullptr; }

#endif

}  // namespace kri
