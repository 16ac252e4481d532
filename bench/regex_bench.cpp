// The regular-expression matcher against RE2 on typical validation patterns. Each case
// checks a whole value the way kriValidateData does: ours matches at position 0 and
// compares the match length with the value's length, RE2 uses FullMatch with the same
// pattern. "match" times a compiled pattern on values of 16 B, 1 KiB and 1 MiB;
// "compile_match" compiles the pattern for every 16 B value, as the tag does.
//
// Values longer than a pattern allows (the bounded word, the date) are the 16 B value
// repeated: both engines must reject them, the way a hostile form field is rejected.
//
// "regex_worst" times our matcher alone (RE2 has no repetition that never gives back) on
// the costliest shapes we know, at 1 KiB, 1 MiB and 16 MiB, both as the tag matches (at
// the first byte) and as a search that finds nothing and so tries every position; its
// time per byte must stay flat as the text grows. "regex_pattern_size" grows the
// pattern instead at a fixed 1 MiB text: its time per byte grows with the pattern, which
// is the bound regex.h states.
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

// n copies of a piece.
std::string Times(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

struct WorstCase {
    const char* name;
    std::string pattern;
    const char* unit;  // the text is this repeated
};

// Each iteration of the starred groups tries a long first side that fails at its end,
// then a one-byte second side, so the next iteration starts one byte further on.
const WorstCase kWorstCases[] = {
    {"bounded_pieces", "(" + Times("a{0,255}", 120) + "x|a)*", "a"},
    {"long_classes", "(" + Times("[^x]{0,255}[a-z0-9 _.,;:!?-]{0,255}", 30) + "x|.)*",
     "the quick brown fox, "},
    {"nested_iterations", "([a-z]*[0-9]*[a-z ]*[^z]*z|.)*", "abc 123 def 456 "},
    {"unbounded_then_fail", "(.)*r", "a"},
    {"two_byte_iterations", "(..)*r", "a"},
    {"bounded_then_fail", "(" + Times("a{0,255}", 120) + ")b", "a"},
};

void TimeWorst(benchmark::State& state, const std::string& pattern, const char* unit, bool search) {
    const std::string value = Repeated(unit, std::size_t(state.range(0)));
    const KRIString text(value.data(), std::uint32_t(value.size()));
    KRIRegex regex;
    if (regex.Compile(KRIString(pattern.data(), std::uint32_t(pattern.size()))) != 0)
        state.SkipWithError("pattern does not compile");
    for (auto _ : state)
        benchmark::DoNotOptimize(search ? regex.Search(text, 0) : regex.MatchAt(text, 0));
    SetBytes(state, value.size());
}

// Matches at the first byte, as kriValidateData does.
void WorstMatch(benchmark::State& state, const WorstCase& c) {
    TimeWorst(state, c.pattern, c.unit, false);
}

// Searches with a line feed added to the pattern: the texts hold none, so every attempt
// fails and the search tries every position.
void WorstSearch(benchmark::State& state, const WorstCase& c) {
    TimeWorst(state, c.pattern + "\\n", c.unit, true);
}

// The bounded pieces with state.range(0) pieces on 1 MiB of a's.
void PatternSize(benchmark::State& state) {
    std::string pattern = "(";
    pattern += Times("a{0,255}", int(state.range(0)));
    pattern += "x|a)*";
    const std::string value(std::size_t(1) << 20, 'a');
    const KRIString text(value.data(), std::uint32_t(value.size()));
    KRIRegex regex;
    if (regex.Compile(KRIString(pattern.data(), std::uint32_t(pattern.size()))) != 0)
        state.SkipWithError("pattern does not compile");
    for (auto _ : state) benchmark::DoNotOptimize(regex.MatchAt(text, 0));
    SetBytes(state, value.size());
    state.counters["pattern_bytes"] = double(pattern.size());
}

constexpr std::int64_t kSizes[] = {16, 1 << 10, 1 << 20};
constexpr std::int64_t kWorstSizes[] = {1 << 10, 1 << 20, 1 << 24};

void Sizes(benchmark::internal::Benchmark* benchmark) {
    for (const std::int64_t size : kSizes) benchmark->Arg(size);
}

void Register() {
    for (const Case& c : kCases) {
        const std::string name = c.name;
        for (const std::int64_t size : kSizes) {
            if (!EnginesAgree(c, std::size_t(size))) {
                std::fprintf(stderr, "%s: the engines disagree at %lld B\n", c.name,
                             (long long)size);
                std::exit(1);
            }
        }
        benchmark::RegisterBenchmark((name + "/ours/match").c_str(), OursMatch, c)->Apply(Sizes);
        benchmark::RegisterBenchmark((name + "/peer/match").c_str(), PeerMatch, c)->Apply(Sizes);
        benchmark::RegisterBenchmark((name + "/ours/compile_match").c_str(), OursCompileMatch, c)
            ->Arg(16);
        benchmark::RegisterBenchmark((name + "/peer/compile_match").c_str(), PeerCompileMatch, c)
            ->Arg(16);
    }
    for (const WorstCase& c : kWorstCases) {
        const std::string name = std::string("regex_worst/") + c.name;
        for (const std::int64_t size : kWorstSizes) {
            benchmark::RegisterBenchmark((name + "/match").c_str(), WorstMatch, c)
                ->Arg(size)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((name + "/search").c_str(), WorstSearch, c)
                ->Arg(size)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("regex_pattern_size", PatternSize)
        ->RangeMultiplier(4)->Range(4, 1024)->Unit(benchmark::kMillisecond);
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
