// kriPathArgument listing every value of a long argument list, through the entry point
// with the fake host, against a loop that asks the same host for the same arguments and
// joins them in a std::string. The range and the fitted complexity show that the tag's
// time grows linearly with the number of arguments.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/text_string.h"
#include "host/four_char_code.h"
#include "host/host_calls.h"
#include "host/request.h"
#include "support/fake_host.h"

namespace {

using kri::test::FakeHost;

// A fresh host serving kriPathArgument in "returnAllValues" mode over n arguments.
KRIRequest Prepare(std::optional<FakeHost>& host, std::int64_t n) {
    host.emplace();
    host->Tag("kriPathArgument").Param("mode", "returnAllValues");
    for (std::int64_t i = 0; i < n; ++i)
        host->PathArg("arg" + std::to_string(i), "value" + std::to_string(i));
    return host->Request(kri::code::kTag);
}

// Times work(request) alone, on a fresh host each time.
template <typename Work>
void Measure(benchmark::State& state, Work work) {
    std::optional<FakeHost> host;
    for (auto _ : state) {
        state.PauseTiming();
        KRIRequest request = Prepare(host, state.range(0));
        state.ResumeTiming();
        work(request);
    }
    state.SetComplexityN(state.range(0));
}

void Ours(benchmark::State& state) {
    Measure(state,
            [](KRIRequest& request) { benchmark::DoNotOptimize(ProcessKRIRequest(&request)); });
}

void Peer(benchmark::State& state) {
    Measure(state, [](KRIRequest& request) {
        std::string joined;
        KRIString name, value;
        for (std::uint32_t position = 0; kri::GetPathArgumentAt(request, position, name, value);
             ++position) {
            if (!joined.empty()) joined += ',';
            joined.append(value.CStr(), value.Length());
        }
        benchmark::DoNotOptimize(joined.data());
    });
}

}  // namespace

BENCHMARK(Ours)
    ->Name("argument_list/ours")
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity(benchmark::oN);
BENCHMARK(Peer)
    ->Name("argument_list/peer")
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity(benchmark::oN);
BENCHMARK_MAIN();
