// Name-key hashing (CRC-32 of the lower-cased text) against zlib's crc32 over the same
// bytes. zlib hashes the bytes as they are; ours also folds the case, so parity means the
// lower-casing costs nothing.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>

#include "foundation/text_hash.h"

namespace {

std::string Sample(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = char("Quillet-Name_KEY"[i % 16] + (i / 16) % 7);
    return s;
}

void Ours(benchmark::State& state) {
    const std::string text = Sample(std::size_t(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(kri::TextHashCaseless(text.data(), text.size()));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}

void Peer(benchmark::State& state) {
    const std::string text = Sample(std::size_t(state.range(0)));
    const auto* bytes = reinterpret_cast<const Bytef*>(text.data());
    for (auto _ : state) benchmark::DoNotOptimize(crc32(0, bytes, uInt(text.size())));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(Ours)->Name("name_key_hash/ours")->Arg(16)->Arg(1024)->Arg(64 << 10);
BENCHMARK(Peer)->Name("name_key_hash/peer")->Arg(16)->Arg(1024)->Arg(64 << 10);
BENCHMARK_MAIN();
