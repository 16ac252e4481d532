#include "foundation/text_hash.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "foundation/text_string.h"

namespace {

// The hash as defined, one bit at a time: register from 0, reflected polynomial, inverted.
std::uint32_t BitwiseHash(const std::string& text, bool caseless) {
    std::uint32_t r = 0;
    for (char c : text) {
        r ^= std::uint8_t(caseless ? kri::ToLowerByte(c) : c);
        for (int bit = 0; bit < 8; ++bit) r = (r & 1) ? (r >> 1) ^ 0xEDB88320u : r >> 1;
    }
    return ~r;
}

// Every length up to a few folding blocks, and some long ones, with mixed-case bytes of
// every value, through both the dispatching and the portable path.
TEST(TextHash, EveryPathAgreesWithTheBitwiseDefinition) {
    std::mt19937 random(42);
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 300; ++n) lengths.push_back(n);
    for (std::size_t n : {1023u, 1024u, 4099u, 65536u}) lengths.push_back(n);
    for (std::size_t n : lengths) {
        std::string text(n, '\0');
        for (auto& c : text) c = char(random() % 4 ? 'A' + random() % 58 : random() % 256);
        for (bool caseless : {false, true}) {
            const std::uint32_t expected = BitwiseHash(text, caseless);
            const std::uint32_t fast = caseless ? kri::TextHashCaseless(text.data(), n)
                                                : kri::TextHash(text.data(), n);
            ASSERT_EQ(fast, expected) << "length " << n << " caseless " << caseless;
            ASSERT_EQ(kri::detail::PortableTextHash(text.data(), n, caseless), expected)
                << "length " << n << " caseless " << caseless;
        }
    }
}

}  // namespace
