// The whole kriPGP tag on a 1 KiB body, per call, through the fake host: the parameters,
// the body, the string-to-key, CAST-128 in CFB mode and the armor, one way and back.
#include <benchmark/benchmark.h>

#include <string>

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

std::string Serve(const std::string& mode, const std::string& body) {
    kri::test::FakeHost host;
    host.Tag("kriPGP").Param("mode", mode).Param("passPhrase", "benchmark phrase").Body(body);
    KRIRequest request = host.Request(kri::code::kTag);
    KRIString output;
    kri::PgpTag(request, output);
    return std::string(output.CStr(), output.Length());
}

void Encrypt(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Serve("encryptWithPhrase", Body()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Body().size()));
}

void Decrypt(benchmark::State& state) {
    const std::string armored = Serve("encryptWithPhrase", Body());
    if (Serve("decryptWithPhrase", armored).compare(0, Body().size(), Body()) != 0) {
        state.SkipWithError("the message does not decrypt to the body");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(Serve("decryptWithPhrase", armored));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Body().size()));
}

}  // namespace

BENCHMARK(Encrypt)->Name("pgp_tag/encrypt_1k");
BENCHMARK(Decrypt)->Name("pgp_tag/decrypt_1k");
BENCHMARK_MAIN();
