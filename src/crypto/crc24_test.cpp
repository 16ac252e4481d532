#include "crypto/crc24.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

// The bit-at-a-time definition of RFC 4880 section 6.1, as a model for the table form.
std::uint32_t Crc24ByDefinition(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t crc = 0xB704CE;
    for (std::uint8_t b : bytes) {
        crc ^= std::uint32_t(b) << 16;
        for (int i = 0; i < 8; ++i) {
            crc <<= 1;
            if (crc & 0x1000000) crc ^= 0x1864CFB;
        }
    }
    return crc & 0xFFFFFF;
}

TEST(Crc24Test, KnownAnswers) {
    struct Case {
        const char* name;
        std::string input;
        std::uint32_t crc;
    };
    // The initial value for no bytes (RFC 4880 section 6.1) and the catalogue check value
    // of CRC-24/OPENPGP for "123456789".
    const Case cases[] = {{"empty", "", 0xB704CE}, {"check", "123456789", 0x21CF02}};
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = testing::BytesOf(c.input);
        EXPECT_EQ(Crc24Bytes(bytes.data(), bytes.size()), c.crc) << c.name;
    }
}

TEST(Crc24Test, MatchesTheBitwiseDefinition) {
    std::vector<std::uint8_t> bytes;
    for (int n = 0; n < 300; ++n) {
        EXPECT_EQ(Crc24Bytes(bytes.data(), bytes.size()), Crc24ByDefinition(bytes))
            << "length " << n;
        bytes.push_back(static_cast<std::uint8_t>(n * 37 + 11));
    }
}

}  // namespace
}  // namespace kri
