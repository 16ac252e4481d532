/*
 * Checks the CAST5 key schedule and block function directly, below any cipher mode: known answers
 * at three key lengths, a long chain in which outputs become keys, and the wiping of a schedule.
 * Each encryption needs a schedule expanded beforehand, and blocks are encrypted in place, so the
 * tests also rely on input and output being the same pointer.
 */
#include "crypto/cast5_block.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::FromHex;
using testing::ToHex;

// Takes the key length in bits from the bytes given, so 5 bytes become a 40-bit key, with the rest
// of the array left zero. The copy is unchecked: keyPrefix must not be longer than kCast5KeySize.
std::string EncryptHex(const std::vector<std::uint8_t>& keyPrefix, const std::string& plainHex) {
    std::uint8_t key[kCast5KeySize] = {};
    std::copy(keyPrefix.begin(), keyPrefix.end(), key);
    Cast5Schedule schedule;
    Cast5ExpandKey(key, static_cast<unsigned>(keyPrefix.size() * 8), schedule);
    std::vector<std::uint8_t> block = FromHex(plainHex);
    Cast5EncryptBlock(schedule, block.data(), block.data());
    return ToHex(block.data(), block.size());
}

// RFC 2144 Appendix B.1: one plaintext under the 128-, 80- and 40-bit keys.
TEST(Cast5BlockTest, SingleBlockKnownAnswers) {
    struct Case {
        const char* name;
        const char* key;
        const char* cipher;
    };
    const Case cases[] = {
        {"128-bit key", "01 23 45 67 12 34 56 78 23 45 67 89 34 56 78 9A", "238B4FE5847E44B2"},
        {"80-bit key", "01 23 45 67 12 34 56 78 23 45", "EB6A711A2C02271B"},
        {"40-bit key", "01 23 45 67 12", "7AC816D16E9B302E"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncryptHex(FromHex(c.key), "0123456789ABCDEF"), c.cipher) << c.name;
    }
}

// RFC 2144 Appendix B.2, the full maintenance test: each 128-bit half-pair encrypts the
// other's halves, one million times.
TEST(Cast5BlockTest, MaintenanceTest) {
    std::vector<std::uint8_t> a = FromHex("0123456712345678234567893456789A");
    std::vector<std::uint8_t> b = a;
    Cast5Schedule schedule;
    for (int i = 0; i < 1000000; ++i) {
        Cast5ExpandKey(b.data(), 128, schedule);
        Cast5EncryptBlock(schedule, a.data(), a.data());
        Cast5EncryptBlock(schedule, a.data() + 8, a.data() + 8);
        // a already holds its new value here, so b is encrypted under this round's output;
        // expanding both keys up front would give other final values.
        Cast5ExpandKey(a.data(), 128, schedule);
        Cast5EncryptBlock(schedule, b.data(), b.data());
        Cast5EncryptBlock(schedule, b.data() + 8, b.data() + 8);
    }
    EXPECT_EQ(ToHex(a.data(), a.size()), "EEA9D0A249FD3BA6B3436FB89D6DCA92");
    EXPECT_EQ(ToHex(b.data(), b.size()), "B2C95EB00C31AD7180AC05B8E83D696E");
}

TEST(Cast5BlockTest, WipeClearsTheSubkeys) {
    std::vector<std::uint8_t> key = FromHex("0123456712345678234567893456789A");
    Cast5Schedule schedule;
    Cast5ExpandKey(key.data(), 128, schedule);
    Cast5WipeSchedule(schedule);
    for (std::uint32_t km : schedule.masking) EXPECT_EQ(km, 0u);
    for (std::uint8_t kr : schedule.rotation) EXPECT_EQ(kr, 0u);
}

}  // namespace
}  // namespace kri
