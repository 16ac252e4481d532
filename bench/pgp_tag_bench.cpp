// The whole kriPGP tag on a 1 KiB body, per call, through the fake host: the parameters,
// the body, the string-to-key, the cipher and the armor, one way and back, in the seed's
// format and the integrity-protected one; and the decryption of GnuPG's default message
// of the same body, whose string-to-key hashes 2 x 65,011,712 bytes with SHA-1; and the
// refusal of a compression bomb: 2.7 KB of compressed packets, compressed twice, which
// would inflate past the 64 MiB bound.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "crypto/deflate_test_streams.h"
#include "crypto/pgp_content.h"
#include "crypto/pgp_message.h"
#include "crypto/pgp_packets.h"
#include "gnupg_default_message.h"
#include "host/four_char_code.h"
#include "support/fake_host.h"
#include "tags/pgp_tag.h"

namespace {

const std::string& Body() {
    static const std::string body = [] {
        std::string text;
        while (text.size() < 1024) text += "A kilobyte of page text to keep from prying eyes. ";
        text.resize(1024);
        return text;
    }();
    return body;
}

std::string Serve(const std::string& mode, const std::string& body, const char* format = nullptr) {
    kri::test::FakeHost host;
    host.Tag("kriPGP").Param("mode", mode).Param("passPhrase", "benchmark phrase").Body(body);
    if (format != nullptr) host.Param("format", format);
    KRIRequest request = host.Request(kri::code::kTag);
    KRIString output;
    kri::PgpTag(request, output);
    return std::string(output.CStr(), output.Length());
}

void Encrypt(benchmark::State& state, const char* format) {
    for (auto _ : state) benchmark::DoNotOptimize(Serve("encryptWithPhrase", Body(), format));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Body().size()));
}

// Decrypts armored again and again, once it is known to give the body (as the tag trims
// it; a seed message comes back padded to whole blocks).
void DecryptMessage(benchmark::State& state, const std::string& armored) {
    const std::string body = Body().substr(0, Body().find_last_not_of(' ') + 1);
    if (Serve("decryptWithPhrase", armored).compare(0, body.size(), body) != 0) {
        state.SkipWithError("the message does not decrypt to the body");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(Serve("decryptWithPhrase", armored));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Body().size()));
}

void Decrypt(benchmark::State& state, const char* format) {
    DecryptMessage(state, Serve("encryptWithPhrase", Body(), format));
}

void DecryptGnuPgDefault(benchmark::State& state) { DecryptMessage(state, kGnuPgDefault1k); }

// A ZIP-compressed packet of payload.
std::vector<std::uint8_t> ZipPacket(const std::vector<std::uint8_t>& payload) {
    const auto length = static_cast<std::uint32_t>(payload.size() + 1);
    std::vector<std::uint8_t> packet(kri::NewHeaderSize(length));
    kri::WriteNewHeader(packet.data(), kri::kTagCompressed, length);
    packet.push_back(kri::kCompressionZip);
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
}

void RefuseBomb(benchmark::State& state) {
    const std::vector<std::uint8_t> inner = ZipPacket(kri::testing::ZeroBomb(261000));
    const std::vector<std::uint8_t> outer = ZipPacket(kri::testing::DeflateRepeats(inner, 13));
    KRIBuffer packets(static_cast<std::uint32_t>(outer.size()));
    std::copy(outer.begin(), outer.end(), packets.Data());
    const KRIString armored = kri::PgpEncryptPackets(packets, "benchmark phrase");
    const std::string message(armored.CStr(), armored.Length());
    for (auto _ : state) benchmark::DoNotOptimize(Serve("decryptWithPhrase", message));
    state.counters["compressed_bytes"] = static_cast<double>(outer.size());
}

}  // namespace

BENCHMARK_CAPTURE(Encrypt, seed, nullptr)->Name("pgp_tag/encrypt_1k");
BENCHMARK_CAPTURE(Decrypt, seed, nullptr)->Name("pgp_tag/decrypt_1k");
BENCHMARK_CAPTURE(Encrypt, openpgp, "openpgp")
    ->Name("pgp_tag/encrypt_protected_1k")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decrypt, openpgp, "openpgp")
    ->Name("pgp_tag/decrypt_protected_1k")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DecryptGnuPgDefault)
    ->Name("pgp_tag/decrypt_gnupg_default_1k")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RefuseBomb)->Name("pgp_tag/refuse_compression_bomb")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
