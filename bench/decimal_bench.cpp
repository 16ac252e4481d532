// KRIDecimal against GMP doing the same exact work on scaled integers: 30-digit numbers
// (15 integer and 15 fraction digits) under precision 75 and scale 25, the widest pair
// the module uses. GMP holds each number as an mpz of its value times 10^25; a product
// and a quotient are brought back to that scale with rounding half away from zero, as
// ours are. Each of our results is a new text value. GMP writes into an mpz made once,
// its usual way of working ("decimal_add", "decimal_multiply"), and, for comparison at
// equal allocation, into a new mpz for each result ("..._new_value").
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstdio>
#include <string>

#include "foundation/decimal.h"

namespace {

constexpr int kScale = 25;
const char* const kLeft = "123456789012345.678901234567890";
const char* const kRight = "-98765432109876.543210987654321";

KRIDecimal Ours(const char* text) { return KRIDecimal(75, kScale, KRIString(text)); }

// The value of text times 10^kScale: the digits without the point, zeros to the scale.
void ParseScaled(mpz_t out, const std::string& text) {
    std::string digits;
    digits.reserve(text.size() + kScale);
    std::size_t fraction = 0;
    bool point = false;
    for (const char c : text) {
        if (c == '.') {
            point = true;
            continue;
        }
        digits += c;
        if (point) ++fraction;
    }
    digits.append(kScale - fraction, '0');
    mpz_set_str(out, digits.c_str(), 10);
}

// The plain text of a scaled value: the point before the last kScale digits, trailing
// fraction zeros dropped.
std::string FormatScaled(const mpz_t value, char* buffer) {
    mpz_get_str(buffer, 10, value);
    std::string text(buffer);
    const std::size_t sign = text[0] == '-' ? 1 : 0;
    if (text.size() - sign <= std::size_t(kScale))
        text.insert(sign, kScale + 1 - (text.size() - sign), '0');
    text.insert(text.size() - kScale, 1, '.');
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// quotient = numerator / divisor rounded half away from zero.
void DivideRounded(mpz_t quotient, const mpz_t numerator, const mpz_t divisor, mpz_t remainder) {
    mpz_tdiv_qr(quotient, remainder, numerator, divisor);
    mpz_mul_2exp(remainder, remainder, 1);
    if (mpz_cmpabs(remainder, divisor) >= 0) {
        if (mpz_sgn(numerator) * mpz_sgn(divisor) < 0) {
            mpz_sub_ui(quotient, quotient, 1);
        } else {
            mpz_add_ui(quotient, quotient, 1);
        }
    }
}

// Two scaled operands, a power of ten for rescaling and work variables.
struct Peer {
    mpz_t left, right, unit, product, result, remainder;
    Peer() {
        mpz_inits(left, right, unit, product, result, remainder, nullptr);
        ParseScaled(left, kLeft);
        ParseScaled(right, kRight);
        mpz_ui_pow_ui(unit, 10, kScale);
    }
    ~Peer() { mpz_clears(left, right, unit, product, result, remainder, nullptr); }
};

void Add(Peer& peer, mpz_t sum) { mpz_add(sum, peer.left, peer.right); }

void Multiply(Peer& peer, mpz_t product) {
    mpz_mul(peer.product, peer.left, peer.right);
    DivideRounded(product, peer.product, peer.unit, peer.remainder);
}

void Divide(Peer& peer, mpz_t quotient) {
    mpz_mul(peer.product, peer.left, peer.unit);
    DivideRounded(quotient, peer.product, peer.right, peer.remainder);
}

// Runs op on GMP's side, into the one result mpz or into a new mpz each time.
template <void (*op)(Peer&, mpz_t), bool newValue>
void PeerLoop(benchmark::State& state) {
    Peer peer;
    for (auto _ : state) {
        if constexpr (newValue) {
            mpz_t result;
            mpz_init(result);
            op(peer, result);
            benchmark::DoNotOptimize(result);
            mpz_clear(result);
        } else {
            op(peer, peer.result);
            benchmark::DoNotOptimize(peer.result);
        }
    }
}

void ParseOurs(benchmark::State& state) {
    const KRIString text(kLeft);
    for (auto _ : state) {
        KRIDecimal d(75, kScale, text);
        benchmark::DoNotOptimize(d);
    }
}

void ParsePeer(benchmark::State& state) {
    const std::string text(kLeft);
    mpz_t value;
    mpz_init(value);
    for (auto _ : state) {
        ParseScaled(value, text);
        benchmark::DoNotOptimize(value);
    }
    mpz_clear(value);
}

void FormatOurs(benchmark::State& state) {
    const KRIDecimal d = Ours(kLeft);
    for (auto _ : state) benchmark::DoNotOptimize(d.ToText());
}

void FormatPeer(benchmark::State& state) {
    Peer peer;
    char buffer[128];
    for (auto _ : state) benchmark::DoNotOptimize(FormatScaled(peer.left, buffer));
}

void AddOurs(benchmark::State& state) {
    const KRIDecimal a = Ours(kLeft), b = Ours(kRight);
    for (auto _ : state) benchmark::DoNotOptimize(a + b);
}

void MultiplyOurs(benchmark::State& state) {
    const KRIDecimal a = Ours(kLeft), b = Ours(kRight);
    for (auto _ : state) benchmark::DoNotOptimize(a * b);
}

void DivideOurs(benchmark::State& state) {
    const KRIDecimal a = Ours(kLeft), b = Ours(kRight);
    for (auto _ : state) benchmark::DoNotOptimize(a / b);
}

std::string TextOf(const KRIDecimal& d) { return d.ToText().CStr(); }

// The two sides must agree before their speed means anything.
bool SameResults() {
    Peer peer;
    char buffer[256];
    const KRIDecimal a = Ours(kLeft), b = Ours(kRight);
    bool same = FormatScaled(peer.left, buffer) == TextOf(a);
    Add(peer, peer.result);
    same = same && FormatScaled(peer.result, buffer) == TextOf(a + b);
    Multiply(peer, peer.result);
    same = same && FormatScaled(peer.result, buffer) == TextOf(a * b);
    Divide(peer, peer.result);
    return same && FormatScaled(peer.result, buffer) == TextOf(a / b);
}

}  // namespace

BENCHMARK(ParseOurs)->Name("decimal_parse/ours");
BENCHMARK(ParsePeer)->Name("decimal_parse/peer");
BENCHMARK(FormatOurs)->Name("decimal_format/ours");
BENCHMARK(FormatPeer)->Name("decimal_format/peer");
BENCHMARK(AddOurs)->Name("decimal_add/ours");
BENCHMARK(PeerLoop<Add, false>)->Name("decimal_add/peer");
BENCHMARK(AddOurs)->Name("decimal_add_new_value/ours");
BENCHMARK(PeerLoop<Add, true>)->Name("decimal_add_new_value/peer");
BENCHMARK(MultiplyOurs)->Name("decimal_multiply/ours");
BENCHMARK(PeerLoop<Multiply, false>)->Name("decimal_multiply/peer");
BENCHMARK(MultiplyOurs)->Name("decimal_multiply_new_value/ours");
BENCHMARK(PeerLoop<Multiply, true>)->Name("decimal_multiply_new_value/peer");
BENCHMARK(DivideOurs)->Name("decimal_divide/ours");
BENCHMARK(PeerLoop<Divide, false>)->Name("decimal_divide/peer");

int main(int argc, char** argv) {
    if (!SameResults()) {
        std::fprintf(stderr, "decimal_bench: KRIDecimal and GMP disagree\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
