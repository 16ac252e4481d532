// The regular-expression matcher against RE2 on typical validation patterns. Each case
// checks a whole value the way kriValidateData does: ours matches at position 0 and
// compares the match length with the value's length, RE2 uses FullMatch with the same
// pattern. "match" times a compiled pattern on values of 16 B, 1 KiB and 1 MiB;
// "compile_match" compiles the pattern for every 16 B value, as the tag does.
//
// Values longer than a pattern allows (the bounded word, the date) are the 16 B value
// repeated: both engines must reject them, the way a hostile form field is rejected.
#include <benchmark/benchmark.h>
#include <re2/re2.h>

#include <cstdint>
#include <string>

#include "regex/regex.h"

namespace {

std::string Repeated(const std::string& unit, std::size_t size) {
    std::string text;
    while (text.size() < size) text += unit;
    text.resize(size);
    return text;
}

std::string Digits(std::size_t size) { return Repeated("1234567890", size); }
std::string Email(std::size_t size) { return std::string(size - 12, 'a') + "@example.com"; }
std::string Word(std::size_t size) { return Repeated("user_name_123456", size); }
std::string Date(std::size_t size) { return Repeated("12/31/2001 10:20", size); }

struct Case {
    const char* name;
    const char* pattern;  // the same text serves both engines
    std::string (*text)(std::size_t size);
};

const Case kCases[] = {
    {"regex_digits", "[0-9]+", Digits},
    {"regex_email", "[A-Za-z0-9_.]+@[A-Za-z0-9]+\\.[A-Za-z.]+", Email},
    {"regex_word", "[A-Za-z0-9_]{3,16}", Word},
    {"regex_date", "[0-9]{1,2}/[0-9]{1,2}/[0-9]{4} [0-9]{2}:[0-9]{2}", Date},
};

bool OursFullMatch(KRIRegex& regex, const KRIString& text) {
    return regex.MatchAt(text, 0) && regex.Capture(0).length == text.Length();
}

void SetBytes(benchmark::State& state, std::size_t size) {
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
}

void OursMatch(benchmark::State& state, const Case& c) {
    const std::string value = c.text(std::size_t(state.range(0)));
    const KRIString text(value.data(), std::uint32_t(value.size()));
    KRIRegex regex;
    if (regex.Compile(c.pattern) != 0) state.SkipWithError("pattern does not compile");
    for (auto _ : state) benchmark::DoNotOptimize(OursFullMatch(regex, text));
    SetBytes(state, value.size());
}

void PeerMatch(benchmark::State& state, const Case& c) {
    const std::string text = c.text(std::size_t(state.range(0)));
    const RE2 regex(c.pattern);
    for (auto _ : state) benchmark::DoNotOptimize(RE2::FullMatch(text, regex));
    SetBytes(state, text.size());
}

void OursCompileMatch(benchmark::State& state, const Case& c) {
    const std::string value = c.text(std::size_t(state.range(0)));
    const KRIString text(value.data(), std::uint32_t(value.size()));
    const KRIString pattern(c.pattern);
    for (auto _ : state) {
        KRIRegex regex;
        benchmark::DoNotOptimize(regex.Compile(pattern) == 0 && OursFullMatch(regex, text));
    }
    SetBytes(state, value.size());
}

void PeerCompileMatch(benchmark::State& state, const Case& c) {
    const std::string text = c.text(std::size_t(state.range(0)));
    for (auto _ : state) {
        const RE2 regex(c.pattern);
        benchmark::DoNotOptimize(RE2::FullMatch(text, regex));
    }
    SetBytes(state, text.size());
}

// Both engines must agree on every value the benchmark feeds them.
bool EnginesAgree(const Case& c, std::size_t size) {
    const std::string value = c.text(size);
    KRIRegex ours;
    ours.Compile(c.pattern);
    const bool accepted = OursFullMatch(ours, KRIString(value.data(), std::uint32_t(value.size())));
    return accepted == RE2::FullMatch(value, RE2(c.pattern));
}

constexpr std::int64_t kSizes[] = {16, 1 << 10, 1 << 20};

void Sizes(benchmark::internal::Benchmark* benchmark) {
    for (const std::int64_t size : kSizes) benchmark->Arg(size);
}

void Register() {
    for (const Case& c : kCases) {
        const std::string name = c.name;
        for (const std::int64_t size : kSizes) {
            if (!EnginesAgree(c, std::size_t(size))) {
                std::fprintf(stderr, "%s: the engines disagree at %lld B\n", c.name, (long long)size);
                std::exit(1);
            }
        }
        benchmark::RegisterBenchmark((name + "/ours/match").c_str(), OursMatch, c)->Apply(Sizes);
        benchmark::RegisterBenchmark((name + "/peer/match").c_str(), PeerMatch, c)->Apply(Sizes);
        benchmark::RegisterBenchmark((name + "/ours/compile_match").c_str(), OursCompileMatch, c)->Arg(16);
        benchmark::RegisterBenchmark((name + "/peer/compile_match").c_str(), PeerCompileMatch, c)->Arg(16);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
