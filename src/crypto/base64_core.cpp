#include "crypto/base64_core.h"

#include <array>

namespace kri {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every byte outside the alphabet, "=" included, has the value 0.
constexpr std::array<std::uint8_t, 256> MakeDecodingTable() {
    std::array<std::uint8_t, 256> table{};
    for (std::uint8_t v = 0; v < 64; ++v) table[static_cast<std::uint8_t>(kAlphabet[v])] = v;
    return table;
}

constexpr std::array<std::uint8_t, 256> kValue = MakeDecodingTable();

bool IsLineBreak(std::uint8_t c) { return c == '\r' || c == '\n'; }

void EncodeWholeGroup(const std::uint8_t* in, char* out) {
    const std::uint32_t bits = (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) | in[2];
    out[0] = kAlphabet[bits >> 18];
    out[1] = kAlphabet[(bits >> 12) & 63];
    out[2] = kAlphabet[(bits >> 6) & 63];
    out[3] = kAlphabet[bits & 63];
}

}  // namespace

std::size_t Base64EncodedLength(std::size_t n) {
    if (n == 0) return 0;
    return (n + 2) / 3 * 4 + 2 * ((n - 1) / kBase64BytesPerLine);
}

void Base64EncodeGroup(const std::uint8_t* in, std::size_t count, char out[4]) {
    std::uint8_t group[3] = {in[0], count > 1 ? in[1] : std::uint8_t(0),
                             count > 2 ? in[2] : std::uint8_t(0)};
    EncodeWholeGroup(group, out);
    if (count < 3) out[3] = '=';
    if (count < 2) out[2] = '=';
}

void Base64EncodeBytes(const std::uint8_t* in, std::size_t n, char* out) {
    std::size_t done = 0;
    while (n - done > kBase64BytesPerLine) {
        for (std::size_t g = 0; g < kBase64BytesPerLine; g += 3, out += 4) EncodeWholeGroup(in + done + g, out);
        done += kBase64BytesPerLine;
        *out++ = '\r';
        *out++ = '\n';
    }
    for (; n - done >= 3; done += 3, out += 4) EncodeWholeGroup(in + done, out);
    if (done < n) Base64EncodeGroup(in + done, n - done, out);
}

std::size_t Base64DecodedCapacity(std::size_t n) { return n / 4 * 3; }

std::uint8_t* Base64Decoder::EmitGroup(const std::uint8_t group[4], std::uint8_t* out) {
    const std::uint32_t bits = (std::uint32_t(kValue[group[0]]) << 18) |
                               (std::uint32_t(kValue[group[1]]) << 12) |
                               (std::uint32_t(kValue[group[2]]) << 6) | kValue[group[3]];
    thirdPadded_ = thirdPadded_ || group[2] == '=';
    fourthPadded_ = fourthPadded_ || group[3] == '=';
    // All three bytes fit in the room a group has; only the kept ones are counted.
    out[0] = static_cast<std::uint8_t>(bits >> 16);
    out[1] = static_cast<std::uint8_t>(bits >> 8);
    out[2] = static_cast<std::uint8_t>(bits);
    if (thirdPadded_) out[1] = out[2];
    return out + 1 + (thirdPadded_ ? 0 : 1) + (fourthPadded_ ? 0 : 1);
}

std::size_t Base64Decoder::Feed(const std::uint8_t* text, std::size_t n, std::uint8_t* out) {
    std::uint8_t* o = out;
    std::size_t i = 0;
    // Finish a group begun in an earlier call.
    if (heldCount_ > 0) {
        while (heldCount_ < 4 && i < n) held_[heldCount_++] = text[i++];
        if (heldCount_ < 4) return 0;
        o = EmitGroup(held_, o);
        heldCount_ = 0;
    }
    // Whole groups straight from the text.
    while (n - i >= 4) {
        if (IsLineBreak(text[i])) {
            ++i;
            continue;
        }
        o = EmitGroup(text + i, o);
        i += 4;
    }
    // Keep the start of a group for the next call.
    for (; i < n; ++i) {
        if (heldCount_ == 0 && IsLineBreak(text[i])) continue;
        held_[heldCount_++] = text[i];
    }
    return static_cast<std::size_t>(o - out);
}

}  // namespace kri
