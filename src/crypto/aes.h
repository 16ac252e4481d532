// AES, the block cipher of FIPS 197, with 128-, 192- and 256-bit keys: the key schedule,
// the encryption of independent blocks, and cipher feedback mode (NIST SP 800-38A
// section 6.3, with 128-bit segments) in place, which is what OpenPGP runs it in. There
// is no block decryption: cipher feedback runs the cipher forwards both ways.
//
// Two engines compute the same thing: the x86 AES instructions, chosen at run time when
// cpuid reports them, and a portable bitsliced engine that handles the state only with
// logic operations (no table is ever indexed by key or data), so its timing does not
// depend on secrets; it works on four blocks at once, which cipher feedback decryption
// can fill and encryption cannot.
//
// Thread rules: a schedule is plain data; encrypting with one schedule from several
// threads at once is safe. The functions themselves keep no state.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kri {

inline constexpr std::size_t kAesBlockSize = 16;

struct AesSchedule {
    std::uint32_t rounds = 0;                           // 10, 12 or 14
    alignas(16) std::uint8_t keys[15][kAesBlockSize];  // round keys 0..rounds, state order
    std::uint64_t sliced[15][8];                        // the same, bitsliced over four blocks
};

enum class AesEngine {
    kPortable,         // bitsliced C++, every processor
    kAesInstructions,  // AES-NI, only where the processor has it
};

// The operations of one engine.
struct AesFunctions {
    // Encrypts count independent blocks; in and out may be the same.
    void (*encryptBlocks)(const AesSchedule& schedule, const std::uint8_t* in, std::uint8_t* out,
                          std::size_t count);
    // Cipher feedback over the n bytes at data, in place, from the initialisation vector
    // iv; a last partial block is handled as far as it goes.
    void (*cfbEncrypt)(const AesSchedule& schedule, const std::uint8_t iv[kAesBlockSize],
                       std::uint8_t* data, std::size_t n);
    void (*cfbDecrypt)(const AesSchedule& schedule, const std::uint8_t iv[kAesBlockSize],
                       std::uint8_t* data, std::size_t n);
};

// The engine's operations, or null when this processor cannot run it.
const AesFunctions* AesEngineFunctions(AesEngine engine);

// The fastest engine this processor runs.
const AesFunctions& Aes();

// Expands a key of 16, 24 or 32 bytes. False, leaving the schedule alone, for any other
// size.
bool AesExpandKey(const std::uint8_t* key, std::size_t size, AesSchedule& schedule);

// Overwrites the round keys.
void AesWipeSchedule(AesSchedule& schedule);

}  // namespace kri
