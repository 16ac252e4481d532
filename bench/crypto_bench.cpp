// The crypto primitives against Nettle, OpenSSL and zlib on the same bytes: CAST-128 and
// AES-256 in cipher feedback mode over 64 KiB (AES with the engine the processor runs
// best, and the portable bitsliced one), SHA-1 over 16 bytes and 64 KiB, SHA-256 over
// 64 KiB, Base64 encoding and decoding of 1 MiB, raw inflate of 1 MiB of text. Each
// comparison runs ours once per peer ("<name>/ours/<peer>" against "<name>/peer/<peer>"),
// so the ratio lines name the peer; the goal is met against the faster one. SHA-1 over
// 65,011,712 bytes, the most an OpenPGP string-to-key hashes, runs alone.
//
// Ours encrypts in the OpenPGP variant (a 10-byte prefix and one resynchronisation) and
// encodes Base64 in 76-column lines; the peers run plain CFB64 and unbroken Base64.
// OpenSSL decodes only unbroken Base64, so it is given the same data without line breaks.
#include <benchmark/benchmark.h>
#include <nettle/aes.h>
#include <nettle/base64.h>
#include <nettle/cast128.h>
#include <nettle/cfb.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "crypto/aes.h"
#include "crypto/base64_core.h"
#include "crypto/cast5_block.h"
#include "crypto/openpgp_cfb.h"
#include "crypto/inflate.h"
#include "crypto/sha1.h"
#include "crypto/sha256.h"

namespace {

// 64 << 10 is 65,536 bytes, a multiple of both the 8-byte CAST-128 block and the 16-byte AES
// block, so the peers' CFB runs end on a whole block. It also fits the int lengths that the EVP
// calls take.
constexpr std::size_t kCipherBytes = 64 << 10;
// 1 << 20 is 1,048,576 = 3 x 349,525 + 1, so the encoders also go through the padding case: one
// byte is left over and the Base64 ends in "==".
constexpr std::size_t kBase64Bytes = 1 << 20;
const std::uint8_t kKey[16] = {0x01, 0x23, 0x45, 0x67, 0x12, 0x34, 0x56, 0x78,
                               0x23, 0x45, 0x67, 0x89, 0x34, 0x56, 0x78, 0x9A};

// Fills n bytes from a linear congruential generator with a fixed seed, so equal sizes give equal
// bytes and all sides of a comparison see the same input. The multiplication wraps modulo 2^32 by
// design. The top byte is taken because the low bits of such a generator repeat after short
// periods. The first step gives x = 0xD3DC167E, hence the byte 0xD3.
std::vector<std::uint8_t> Sample(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    std::uint32_t x = 12345;
    for (std::uint8_t& b : bytes)
        b = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    return bytes;
}

// Call it after the timing loop, when the iteration count is final. perIteration is the size of
// the unencoded or uncompressed data, also in the Base64 and inflate runs, so that the byte rates
// of both sides are comparable.
void CountBytes(benchmark::State& state, std::size_t perIteration) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * perIteration));
}

// --- CAST-128 CFB over 64 KiB ---

void Cast5Ours(benchmark::State& state) {
    const std::vector<std::uint8_t> plain = Sample(kCipherBytes);
    std::vector<std::uint8_t> out(kri::CfbEncryptedSize(plain.size()));
    // The key is expanded once, before the loop, so the key setup stays out of the measured time.
    // The CAST-128 peers do the same. The length 128 is in bits and matches the 16 bytes of kKey.
    kri::Cast5Schedule schedule;
    kri::Cast5ExpandKey(kKey, 128, schedule);
    // Fixed bytes stand where a real message needs random ones: the runs are repeatable and no
    // random generator is timed. There are eight, one CAST-128 block.
    const std::uint8_t random[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (auto _ : state) {
        kri::CfbEncrypt(schedule, random, 0x20, plain.data(), plain.size(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    CountBytes(state, kCipherBytes);
}

void Cast5Nettle(benchmark::State& state) {
    const std::vector<std::uint8_t> plain = Sample(kCipherBytes);
    std::vector<std::uint8_t> out(plain.size());
    cast128_ctx ctx;
    cast128_set_key(&ctx, kKey);
    for (auto _ : state) {
        // cfb_encrypt leaves the last ciphertext block in iv, so the vector is cleared inside the
        // loop. Declared outside, it would make each pass continue the chain of the one before.
        std::uint8_t iv[CAST128_BLOCK_SIZE] = {};
        // The cast is needed because cast128_encrypt takes a typed context pointer, while
        // nettle_cipher_func takes a const void pointer.
        cfb_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(cast128_encrypt),
                    CAST128_BLOCK_SIZE, iv, plain.size(), out.data(), plain.data());
        benchmark::DoNotOptimize(out.data());
    }
    CountBytes(state, kCipherBytes);
}

void Cast5OpenSsl(benchmark::State& state) {
    // OpenSSL 3 keeps CAST5 in its legacy provider. Loading a provider explicitly turns off the
    // automatic loading of the default one, so that one has to be loaded by name as well, or later
    // fetches of AES and the SHA digests in this process would find nothing.
    OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER_load(nullptr, "default");
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "CAST5-CFB", nullptr);
    // An OpenSSL without the legacy provider ends here, with a null cipher. The benchmark is then
    // reported as skipped with an error and the others still run.
    if (cipher == nullptr) {
        state.SkipWithError("OpenSSL has no CAST5-CFB");
        return;
    }
    const std::vector<std::uint8_t> plain = Sample(kCipherBytes);
    std::vector<std::uint8_t> out(plain.size());
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const std::uint8_t iv[8] = {};
    // Sets the cipher and expands the key once, outside the measured time.
    EVP_EncryptInit_ex2(ctx, cipher, kKey, iv, nullptr);
    for (auto _ : state) {
        // Null for the cipher and the key keeps both as they are and resets the chaining to iv
        // alone. Without this call each pass would continue the stream of the previous one. No
        // final call follows the update, since CFB holds back no bytes.
        EVP_EncryptInit_ex2(ctx, nullptr, nullptr, iv, nullptr);
        int written = 0;
        EVP_EncryptUpdate(ctx, out.data(), &written, plain.data(), static_cast<int>(plain.size()));
        benchmark::DoNotOptimize(out.data());
    }
    CountBytes(state, kCipherBytes);
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(cipher);
}

// --- AES-256 CFB over 64 KiB ---

const std::uint8_t kAesKey[32] = {0x60, 0x3D, 0xEB, 0x10, 0x15, 0xCA, 0x71, 0xBE, 0x2B, 0x73, 0xAE,
                                  0xF0, 0x85, 0x7D, 0x77, 0x81, 0x1F, 0x35, 0x2C, 0x07, 0x3B, 0x61,
                                  0x08, 0xD7, 0x2D, 0x98, 0x10, 0xA3, 0x09, 0x14, 0xDF, 0xF4};
// Shared by our AES runs and OpenSSL's, which take it as const. Nettle overwrites its vector, so
// AesNettle makes its own.
const std::uint8_t kZeroIv[16] = {};

// Ours with the best engine or the portable one, encrypting (a chain of blocks) or
// decrypting (blocks side by side).
void AesOurs(benchmark::State& state, bool portable, bool decrypt) {
    const kri::AesFunctions* functions =
        portable ? kri::AesEngineFunctions(kri::AesEngine::kPortable) : &kri::Aes();
    // This buffer is worked on in place, so each pass transforms the output of the last one; the
    // length stays the same. The peers read from one buffer and write to another.
    std::vector<std::uint8_t> data = Sample(kCipherBytes);
    kri::AesSchedule schedule;
    kri::AesExpandKey(kAesKey, sizeof kAesKey, schedule);
    // The direction is chosen before the loop, so the timed part is the call alone.
    const auto run = decrypt ? functions->cfbDecrypt : functions->cfbEncrypt;
    for (auto _ : state) {
        run(schedule, kZeroIv, data.data(), data.size());
        benchmark::DoNotOptimize(data.data());
    }
    CountBytes(state, kCipherBytes);
}

void AesNettle(benchmark::State& state, bool decrypt) {
    // The same sample serves as plaintext or as ciphertext. CFB has no padding or checksum that
    // could reject arbitrary bytes, so decryption needs no prepared input.
    const std::vector<std::uint8_t> in = Sample(kCipherBytes);
    std::vector<std::uint8_t> out(in.size());
    aes256_ctx ctx;
    // The encryption key schedule is right for both directions: CFB decrypts by running the block
    // cipher forwards over the previous ciphertext block and XORing the result with the current
    // one. For the same reason aes256_encrypt is passed to cfb_decrypt below.
    aes256_set_encrypt_key(&ctx, kAesKey);
    for (auto _ : state) {
        std::uint8_t iv[AES_BLOCK_SIZE] = {};
        const auto run = decrypt ? &cfb_decrypt : &cfb_encrypt;
        run(&ctx, reinterpret_cast<nettle_cipher_func*>(aes256_encrypt), AES_BLOCK_SIZE, iv,
            in.size(), out.data(), in.data());
        benchmark::DoNotOptimize(out.data());
    }
    CountBytes(state, kCipherBytes);
}

void AesOpenSsl(benchmark::State& state, bool decrypt) {
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-256-CFB", nullptr);
    const std::vector<std::uint8_t> in = Sample(kCipherBytes);
    std::vector<std::uint8_t> out(in.size());
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // The argument after the vector is the direction, 1 to encrypt and 0 to decrypt. As with
    // CAST5, the key is set here once and the call in the loop resets the vector only.
    EVP_CipherInit_ex2(ctx, cipher, kAesKey, kZeroIv, decrypt ? 0 : 1, nullptr);
    for (auto _ : state) {
        EVP_CipherInit_ex2(ctx, nullptr, nullptr, kZeroIv, decrypt ? 0 : 1, nullptr);
        int written = 0;
        EVP_CipherUpdate(ctx, out.data(), &written, in.data(), static_cast<int>(in.size()));
        benchmark::DoNotOptimize(out.data());
    }
    CountBytes(state, kCipherBytes);
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(cipher);
}

// --- SHA-256 over 64 KiB ---

void Sha256Ours(benchmark::State& state) {
    const std::vector<std::uint8_t> data = Sample(kCipherBytes);
    std::uint8_t digest[kri::kSha256DigestSize];
    for (auto _ : state) {
        kri::Sha256(data.data(), data.size(), digest);
        benchmark::DoNotOptimize(digest);
    }
    CountBytes(state, data.size());
}

void Sha256Portable(benchmark::State& state) {
    const std::vector<std::uint8_t> data = Sample(kCipherBytes);
    std::uint8_t digest[kri::kSha256DigestSize];
    for (auto _ : state) {
        // Names the portable engine explicitly, where Sha256Ours leaves the choice to kri::Sha256.
        // The context is built inside the loop, so each pass hashes a message of its own and the
        // setup counts towards the time, as it does for the peers.
        kri::Sha256Context context(kri::Sha256Context::Variant::kSha256,
                                   kri::Sha256Engine::kPortable);
        context.Update(data.data(), data.size());
        context.Finish(digest);
        benchmark::DoNotOptimize(digest);
    }
    CountBytes(state, data.size());
}

void Sha256Nettle(benchmark::State& state) {
    const std::vector<std::uint8_t> data = Sample(kCipherBytes);
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    for (auto _ : state) {
        sha256_ctx ctx;
        sha256_init(&ctx);
        sha256_update(&ctx, data.size(), data.data());
        sha256_digest(&ctx, sizeof digest, digest);
        benchmark::DoNotOptimize(digest);
    }
    CountBytes(state, data.size());
}

// Serves SHA-1 and SHA-256, chosen by OpenSSL's name for the digest. The lookup by name and the
// allocation of the context happen once, before the loop; EVP_DigestInit_ex2 then restarts the
// same context for each pass. EVP_MAX_MD_SIZE makes the buffer large enough for either digest.
void DigestOpenSsl(benchmark::State& state, const char* name, std::size_t size) {
    const std::vector<std::uint8_t> data = Sample(size);
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::uint8_t digest[EVP_MAX_MD_SIZE];
    for (auto _ : state) {
        unsigned written = 0;
        EVP_DigestInit_ex2(ctx, md, nullptr);
        EVP_DigestUpdate(ctx, data.data(), data.size());
        EVP_DigestFinal_ex(ctx, digest, &written);
        benchmark::DoNotOptimize(digest);
    }
    CountBytes(state, data.size());
    EVP_MD_CTX_free(ctx);
    EVP_MD_free(md);
}

// --- Inflate of 1 MiB of text ---

// Text of words in sentences, as pages hold: Python's zlib shrinks it to about a third.
const std::string& InflateText() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost almost nothing.
    static const std::string text = [] {
        static const char* const words[] = {
            "the",        "message", "server", "page",   "encrypted", "with",    "a",       "pass",
            "phrase",     "and",     "of",     "to",     "in",        "OpenPGP", "literal", "data",
            "compressed", "is",      "for",    "module", "tag",       "reads",   "writes",  "key"};
        std::string all;
        std::uint32_t x = 7;
        while (all.size() < (1u << 20)) {
            x = x * 1103515245u + 12345u;
            // The word comes from the high half of x, modulo the 24 words, because the low bits
            // are the least random.
            all += words[(x >> 16) % (sizeof words / sizeof words[0])];
            // About one word in eleven ends a sentence and a line; the others are followed by a
            // space.
            all += (x >> 8) % 11 == 0 ? ".\n" : " ";
        }
        // The last word may overshoot 1 MiB by a few characters. The cut makes the size exactly
        // 1,048,576, possibly in the middle of a word.
        all.resize(1u << 20);
        return all;
    }();
    return text;
}

// The text as raw DEFLATE at zlib's default level.
const std::vector<std::uint8_t>& Deflated() {
    static const std::vector<std::uint8_t> stream = [] {
        const std::string& text = InflateText();
        z_stream z{};
        // Negative window bits ask for raw DEFLATE without zlib's header and checksum, here with a
        // 32 KiB window. InflateZlib has to pass the same -15 to read it.
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        // deflateBound has to follow deflateInit2, as it depends on the settings. A buffer of that
        // size lets a single deflate call with Z_FINISH complete the stream.
        std::vector<std::uint8_t> out(deflateBound(&z, text.size()));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        z.avail_in = static_cast<uInt>(text.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FINISH);
        // Cuts the buffer from the upper bound to the bytes really written.
        out.resize(z.total_out);
        deflateEnd(&z);
        return out;
    }();
    return stream;
}

void InflateOurs(benchmark::State& state) {
    // Fetching the stream before the loop keeps the generation and compression of the text, done
    // on first use, out of the measured time.
    const std::vector<std::uint8_t>& stream = Deflated();
    for (auto _ : state) {
        KRIBuffer out;
        std::size_t consumed = 0;
        // The bound of 2u << 20 is 2,097,152 bytes, twice the text, so it is not reached. The size
        // is compared too, so that a result of the wrong length does not count as a pass. The
        // output buffer is new in each pass and its allocation is part of the time.
        if (kri::Inflate(stream.data(), stream.size(), 2u << 20, out, consumed) !=
                kri::InflateStatus::kOk ||
            out.Size() != InflateText().size()) {
            state.SkipWithError("inflate failed");
            return;
        }
        benchmark::DoNotOptimize(out.Data());
    }
    CountBytes(state, InflateText().size());
}

void InflateZlib(benchmark::State& state) {
    const std::vector<std::uint8_t>& stream = Deflated();
    for (auto _ : state) {
        // Allocated and zero-filled in each pass, at the exact size of the text, which zlib is
        // told beforehand.
        std::vector<std::uint8_t> out(InflateText().size());
        z_stream z{};
        inflateInit2(&z, -15);
        z.next_in = const_cast<Bytef*>(stream.data());
        z.avail_in = static_cast<uInt>(stream.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        // With Z_FINISH a single call has to do everything: Z_STREAM_END comes back only when the
        // whole stream was read and its output fitted.
        if (inflate(&z, Z_FINISH) != Z_STREAM_END) {
            state.SkipWithError("zlib's inflate failed");
            return;
        }
        inflateEnd(&z);
        benchmark::DoNotOptimize(out.data());
    }
    CountBytes(state, InflateText().size());
}

// --- SHA-1 ---

void Sha1Ours(benchmark::State& state) {
    // The size comes from Arg at the registration. 16 bytes and their padding fill one 64-byte
    // SHA-1 block, so that run shows the fixed cost of a call; 64 KiB takes 1,024 blocks and one
    // for the padding, so there the block function dominates.
    const std::vector<std::uint8_t> data = Sample(static_cast<std::size_t>(state.range(0)));
    std::uint8_t digest[kri::kSha1DigestSize];
    for (auto _ : state) {
        kri::Sha1(data.data(), data.size(), digest);
        benchmark::DoNotOptimize(digest);
    }
    CountBytes(state, data.size());
}

void Sha1Nettle(benchmark::State& state) {
    const std::vector<std::uint8_t> data = Sample(static_cast<std::size_t>(state.range(0)));
    std::uint8_t digest[SHA1_DIGEST_SIZE];
    for (auto _ : state) {
        sha1_ctx ctx;
        sha1_init(&ctx);
        sha1_update(&ctx, data.size(), data.data());
        sha1_digest(&ctx, sizeof digest, digest);
        benchmark::DoNotOptimize(digest);
    }
    CountBytes(state, data.size());
}

void Sha1OpenSsl(benchmark::State& state) {
    DigestOpenSsl(state, "SHA1", static_cast<std::size_t>(state.range(0)));
}

// --- Base64 of 1 MiB ---

void Base64EncodeOurs(benchmark::State& state) {
    const std::vector<std::uint8_t> data = Sample(kBase64Bytes);
    std::string text(kri::Base64EncodedLength(data.size()), '\0');
    for (auto _ : state) {
        kri::Base64EncodeBytes(data.data(), data.size(), text.data());
        benchmark::DoNotOptimize(text.data());
    }
    CountBytes(state, kBase64Bytes);
}

void Base64EncodeNettle(benchmark::State& state) {
    const std::vector<std::uint8_t> data = Sample(kBase64Bytes);
    // The first term covers what the update writes, the second what the final call adds.
    std::string text(BASE64_ENCODE_LENGTH(data.size()) + BASE64_ENCODE_FINAL_LENGTH, '\0');
    for (auto _ : state) {
        base64_encode_ctx ctx;
        base64_encode_init(&ctx);
        // n is the number of characters written so far. The final call writes the leftover bits
        // and the padding from there, so it has to use this offset.
        std::size_t n = base64_encode_update(&ctx, text.data(), data.size(), data.data());
        base64_encode_final(&ctx, text.data() + n);
        benchmark::DoNotOptimize(text.data());
    }
    CountBytes(state, kBase64Bytes);
}

void Base64EncodeOpenSsl(benchmark::State& state) {
    const std::vector<std::uint8_t> data = Sample(kBase64Bytes);
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock appends: 1,048,576 bytes give 349,526 groups, 1,398,104 characters and a
    // buffer of 1,398,105.
    std::vector<unsigned char> text((data.size() + 2) / 3 * 4 + 1);
    for (auto _ : state) {
        EVP_EncodeBlock(text.data(), data.data(), static_cast<int>(data.size()));
        benchmark::DoNotOptimize(text.data());
    }
    CountBytes(state, kBase64Bytes);
}

// The common input of the decoding runs: our own encoding of the sample, line breaks included.
std::string OurText() {
    const std::vector<std::uint8_t> data = Sample(kBase64Bytes);
    std::string text(kri::Base64EncodedLength(data.size()), '\0');
    kri::Base64EncodeBytes(data.data(), data.size(), text.data());
    return text;
}

std::string WithoutLineBreaks(std::string text) {
    std::erase(text, '\r');
    std::erase(text, '\n');
    return text;
}

void Base64DecodeOurs(benchmark::State& state) {
    const std::string text = OurText();
    std::vector<std::uint8_t> out(kri::Base64DecodedCapacity(text.size() + 3));
    for (auto _ : state) {
        // A new decoder for each pass, so that no state is carried from the end of one text into
        // the next.
        kri::Base64Decoder decoder;
        benchmark::DoNotOptimize(decoder.Feed(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size(), out.data()));
    }
    CountBytes(state, kBase64Bytes);
}

void Base64DecodeNettle(benchmark::State& state) {
    const std::string text = OurText();
    std::vector<std::uint8_t> out(BASE64_DECODE_LENGTH(text.size()));
    for (auto _ : state) {
        base64_decode_ctx ctx;
        base64_decode_init(&ctx);
        // Set again in each pass because base64_decode_update overwrites it with the number of
        // bytes decoded. Nettle skips white space, so it can take the text with its line breaks.
        std::size_t n = out.size();
        base64_decode_update(&ctx, &n, out.data(), text.size(), text.data());
        benchmark::DoNotOptimize(base64_decode_final(&ctx));
    }
    CountBytes(state, kBase64Bytes);
}

void Base64DecodeOpenSsl(benchmark::State& state) {
    // The breaks are removed before the loop, so OpenSSL's time does not include that work, while
    // ours and Nettle's include skipping them.
    const std::string text = WithoutLineBreaks(OurText());
    // EVP_DecodeBlock writes three bytes for each four characters, padding included: 1,398,104
    // characters give 1,048,578 bytes, two more than the source had.
    std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size())));
    }
    CountBytes(state, kBase64Bytes);
}

}  // namespace

BENCHMARK(Cast5Ours)->Name("cast5_cfb_64k/ours/nettle");
BENCHMARK(Cast5Nettle)->Name("cast5_cfb_64k/peer/nettle");
BENCHMARK(Cast5Ours)->Name("cast5_cfb_64k/ours/openssl");
BENCHMARK(Cast5OpenSsl)->Name("cast5_cfb_64k/peer/openssl");
// The first argument after the function is a label for the capture; the rest go to the function in
// order, here portable = false and decrypt = false. The Nettle and OpenSSL functions take the
// decrypt flag alone.
BENCHMARK_CAPTURE(AesOurs, best, false, false)->Name("aes256_cfb_64k/ours/nettle");
BENCHMARK_CAPTURE(AesNettle, encrypt, false)->Name("aes256_cfb_64k/peer/nettle");
BENCHMARK_CAPTURE(AesOurs, best, false, false)->Name("aes256_cfb_64k/ours/openssl");
BENCHMARK_CAPTURE(AesOpenSsl, encrypt, false)->Name("aes256_cfb_64k/peer/openssl");
BENCHMARK_CAPTURE(AesOurs, best, false, true)->Name("aes256_cfb_decrypt_64k/ours/nettle");
BENCHMARK_CAPTURE(AesNettle, decrypt, true)->Name("aes256_cfb_decrypt_64k/peer/nettle");
BENCHMARK_CAPTURE(AesOurs, best, false, true)->Name("aes256_cfb_decrypt_64k/ours/openssl");
BENCHMARK_CAPTURE(AesOpenSsl, decrypt, true)->Name("aes256_cfb_decrypt_64k/peer/openssl");
// The portable engine is set against the same OpenSSL functions as the best one, under names of
// its own, so its ratios stay separate.
BENCHMARK_CAPTURE(AesOurs, portable, true, false)->Name("aes256_cfb_64k_portable/ours/openssl");
BENCHMARK_CAPTURE(AesOpenSsl, encrypt, false)->Name("aes256_cfb_64k_portable/peer/openssl");
BENCHMARK_CAPTURE(AesOurs, portable, true, true)
    ->Name("aes256_cfb_decrypt_64k_portable/ours/openssl");
BENCHMARK_CAPTURE(AesOpenSsl, decrypt, true)->Name("aes256_cfb_decrypt_64k_portable/peer/openssl");
BENCHMARK(Sha256Ours)->Name("sha256_64k/ours/nettle");
BENCHMARK(Sha256Nettle)->Name("sha256_64k/peer/nettle");
BENCHMARK(Sha256Ours)->Name("sha256_64k/ours/openssl");
BENCHMARK_CAPTURE(DigestOpenSsl, sha256, "SHA256", kCipherBytes)->Name("sha256_64k/peer/openssl");
BENCHMARK(Sha256Portable)->Name("sha256_64k_portable/ours/openssl");
BENCHMARK_CAPTURE(DigestOpenSsl, sha256, "SHA256", kCipherBytes)
    ->Name("sha256_64k_portable/peer/openssl");
BENCHMARK(InflateOurs)->Name("inflate_1m_text/ours/zlib");
BENCHMARK(InflateZlib)->Name("inflate_1m_text/peer/zlib");
// Reported in milliseconds, as one pass hashes about 65 MB.
BENCHMARK(Sha1Ours)
    ->Name("sha1_string_to_key_largest/ours")
    ->Arg(65011712)
    ->Unit(benchmark::kMillisecond);
// Each Arg adds a run of its own, with the size appended to the name. The sizes have to be the
// same on both sides for the names to pair up.
BENCHMARK(Sha1Ours)->Name("sha1/ours/nettle")->Arg(16)->Arg(64 << 10);
BENCHMARK(Sha1Nettle)->Name("sha1/peer/nettle")->Arg(16)->Arg(64 << 10);
BENCHMARK(Sha1Ours)->Name("sha1/ours/openssl")->Arg(16)->Arg(64 << 10);
BENCHMARK(Sha1OpenSsl)->Name("sha1/peer/openssl")->Arg(16)->Arg(64 << 10);
BENCHMARK(Base64EncodeOurs)->Name("base64_encode_1m/ours/nettle");
BENCHMARK(Base64EncodeNettle)->Name("base64_encode_1m/peer/nettle");
BENCHMARK(Base64EncodeOurs)->Name("base64_encode_1m/ours/openssl");
BENCHMARK(Base64EncodeOpenSsl)->Name("base64_encode_1m/peer/openssl");
BENCHMARK(Base64DecodeOurs)->Name("base64_decode_1m/ours/nettle");
BENCHMARK(Base64DecodeNettle)->Name("base64_decode_1m/peer/nettle");
BENCHMARK(Base64DecodeOurs)->Name("base64_decode_1m/ours/openssl");
BENCHMARK(Base64DecodeOpenSsl)->Name("base64_decode_1m/peer/openssl");
BENCHMARK_MAIN();
