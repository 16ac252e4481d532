// The crypto primitives against Nettle and OpenSSL on the same bytes: CAST-128 in cipher
// feedback mode over 64 KiB, SHA-1 over 16 bytes and 64 KiB, Base64 encoding and decoding
// of 1 MiB. Each comparison runs ours once per peer ("<name>/ours/<peer>" against
// "<name>/peer/<peer>"), so the ratio lines name the peer; the goal is met against the
// faster one.
//
// Ours encrypts in the OpenPGP variant (a 10-byte prefix and one resynchronisation) and
// encodes Base64 in 76-column lines; the peers run plain CFB64 and unbroken Base64.
// OpenSSL decodes only unbroken Base64, so it is given the same data without line breaks.
#include <benchmark/benchmark.h>
#include <nettle/base64.h>
#include <nettle/cast128.h>
#include <nettle/cfb.h>
#include <nettle/sha1.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstring>
#include <string>
#include <vector>

#include "crypto/base64_core.h"
#include "crypto/cast5_block.h"
#include "crypto/openpgp_cfb.h"
#include "crypto/sha1.h"

namespace {

constexpr std::size_t kCipherBytes = 64 << 10;
constexpr std::size_t kBase64Bytes = 1 << 20;
const std::uint8_t kKey[16] = {0x01, 0x23, 0x45, 0x67, 0x12, 0x34, 0x56, 0x78,
                               0x23, 0x45, 0x67, 0x89, 0x34, 0x56, 0x78, 0x9A};

std::vector<std::uint8_t> Sample(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    std::uint32_t x = 12345;
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    return bytes;
}

void CountBytes(benchmark::State& state, std::size_t perIteration) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * perIteration));
}

// --- CAST-128 CFB over 64 KiB ---

void Cast5Ours(benchmark::State& state) {
    const std::vector<std::uint8_t> plain = Sample(kCipherBytes);
    std::vector<std::uint8_t> out(kri::CfbEncryptedSize(plain.size()));
    kri::Cast5Schedule schedule;
    kri::Cast5ExpandKey(kKey, 128, schedule);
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
        std::uint8_t iv[CAST128_BLOCK_SIZE] = {};
        cfb_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(cast128_encrypt), CAST128_BLOCK_SIZE,
                    iv, plain.size(), out.data(), plain.data());
        benchmark::DoNotOptimize(out.data());
    }
    CountBytes(state, kCipherBytes);
}

void Cast5OpenSsl(benchmark::State& state) {
    OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER_load(nullptr, "default");
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "CAST5-CFB", nullptr);
    if (cipher == nullptr) {
        state.SkipWithError("OpenSSL has no CAST5-CFB");
        return;
    }
    const std::vector<std::uint8_t> plain = Sample(kCipherBytes);
    std::vector<std::uint8_t> out(plain.size());
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const std::uint8_t iv[8] = {};
    EVP_EncryptInit_ex2(ctx, cipher, kKey, iv, nullptr);
    for (auto _ : state) {
        EVP_EncryptInit_ex2(ctx, nullptr, nullptr, iv, nullptr);
        int written = 0;
        EVP_EncryptUpdate(ctx, out.data(), &written, plain.data(), static_cast<int>(plain.size()));
        benchmark::DoNotOptimize(out.data());
    }
    CountBytes(state, kCipherBytes);
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(cipher);
}

// --- SHA-1 ---

void Sha1Ours(benchmark::State& state) {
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
    const std::vector<std::uint8_t> data = Sample(static_cast<std::size_t>(state.range(0)));
    EVP_MD* md = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::uint8_t digest[EVP_MAX_MD_SIZE];
    for (auto _ : state) {
        unsigned size = 0;
        EVP_DigestInit_ex2(ctx, md, nullptr);
        EVP_DigestUpdate(ctx, data.data(), data.size());
        EVP_DigestFinal_ex(ctx, digest, &size);
        benchmark::DoNotOptimize(digest);
    }
    CountBytes(state, data.size());
    EVP_MD_CTX_free(ctx);
    EVP_MD_free(md);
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
    std::string text(BASE64_ENCODE_LENGTH(data.size()) + BASE64_ENCODE_FINAL_LENGTH, '\0');
    for (auto _ : state) {
        base64_encode_ctx ctx;
        base64_encode_init(&ctx);
        std::size_t n = base64_encode_update(&ctx, text.data(), data.size(), data.data());
        base64_encode_final(&ctx, text.data() + n);
        benchmark::DoNotOptimize(text.data());
    }
    CountBytes(state, kBase64Bytes);
}

void Base64EncodeOpenSsl(benchmark::State& state) {
    const std::vector<std::uint8_t> data = Sample(kBase64Bytes);
    std::vector<unsigned char> text((data.size() + 2) / 3 * 4 + 1);
    for (auto _ : state) {
        EVP_EncodeBlock(text.data(), data.data(), static_cast<int>(data.size()));
        benchmark::DoNotOptimize(text.data());
    }
    CountBytes(state, kBase64Bytes);
}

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
        kri::Base64Decoder decoder;
        benchmark::DoNotOptimize(
            decoder.Feed(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), out.data()));
    }
    CountBytes(state, kBase64Bytes);
}

void Base64DecodeNettle(benchmark::State& state) {
    const std::string text = OurText();
    std::vector<std::uint8_t> out(BASE64_DECODE_LENGTH(text.size()));
    for (auto _ : state) {
        base64_decode_ctx ctx;
        base64_decode_init(&ctx);
        std::size_t n = out.size();
        base64_decode_update(&ctx, &n, out.data(), text.size(), text.data());
        benchmark::DoNotOptimize(base64_decode_final(&ctx));
    }
    CountBytes(state, kBase64Bytes);
}

void Base64DecodeOpenSsl(benchmark::State& state) {
    const std::string text = WithoutLineBreaks(OurText());
    std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(EVP_DecodeBlock(
            out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size())));
    }
    CountBytes(state, kBase64Bytes);
}

}  // namespace

BENCHMARK(Cast5Ours)->Name("cast5_cfb_64k/ours/nettle");
BENCHMARK(Cast5Nettle)->Name("cast5_cfb_64k/peer/nettle");
BENCHMARK(Cast5Ours)->Name("cast5_cfb_64k/ours/openssl");
BENCHMARK(Cast5OpenSsl)->Name("cast5_cfb_64k/peer/openssl");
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
