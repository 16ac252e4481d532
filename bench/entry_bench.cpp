// The cost of one request through the entry point with the fake host: 'MIni' (all the
// registrations) and 'MTag' for a tag of another module (name, preference, dispatch).
#include <benchmark/benchmark.h>

#include "host/four_char_code.h"
#include "host/request.h"
#include "support/fake_host.h"

namespace {

void Initialize(benchmark::State& state) {
    for (auto _ : state) {
        kri::test::FakeHost host;
        KRIRequest request = host.Request(kri::code::kInitialize);
        benchmark::DoNotOptimize(ProcessKRIRequest(&request));
    }
}

void UnmatchedTag(benchmark::State& state) {
    for (auto _ : state) {
        kri::test::FakeHost host;
        host.Tag("otherModuleTag");
        KRIRequest request = host.Request(kri::code::kTag);
        benchmark::DoNotOptimize(ProcessKRIRequest(&request));
    }
}

}  // namespace

BENCHMARK(Initialize)->Name("entry/initialize");
BENCHMARK(UnmatchedTag)->Name("entry/unmatched_tag");
BENCHMARK_MAIN();
