#include "mail/report_token.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "mail/mail_test_folder.h"
#include "crypto/test_bytes.h"

namespace kri {
namespace {

using testing::StdString;
using testing::TemporaryFolder;

TEST(ReportToken, KnownAnswers) {
    std::uint8_t secret[kReportSecretSize];
    for (std::size_t i = 0; i < kReportSecretSize; ++i) secret[i] = std::uint8_t(i);
    const ReportField fields[] = {
        {"MessageID", "msg245173158541667"}, {"Status", "F"}, {"Info", "550- Mailbox Unavailable"}};
    // Computed with Python's hmac module over the netstrings of the fields.
    EXPECT_EQ(StdString(ReportToken(fields, 3, secret)), "0fd1d4dddc166af2fadab313ea95027159ae7c6a");
    EXPECT_EQ(StdString(ReportToken(fields, 0, secret)), "b459b2a1c9fc2f668c6509f6907d41f2209f507c");
}

TEST(ReportToken, FieldBoundariesMatter) {
    std::uint8_t secret[kReportSecretSize] = {};
    const ReportField joined[] = {{"To", "a,b"}};
    const ReportField split[] = {{"To", "a"}, {",b", ""}};
    EXPECT_FALSE(SameToken(ReportToken(joined, 1, secret), ReportToken(split, 2, secret)));
}

TEST(LoadReportSecret, MadeOnceOwnerOnlyAndShared) {
    TemporaryFolder folder;
    const KRIString path = folder.Text().c_str();
    std::uint8_t first[kReportSecretSize];
    std::uint8_t again[kReportSecretSize];
    ASSERT_TRUE(LoadReportSecret(path, first));
    ASSERT_TRUE(LoadReportSecret(path, again));
    EXPECT_EQ(std::memcmp(first, again, kReportSecretSize), 0);
    const auto file = folder.Path() / kReportSecretFileName;
    EXPECT_EQ(std::filesystem::file_size(file), kReportSecretSize);
#if !defined(_WIN32)  // Windows has no mode bits; the platform tests check its access list
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
}

TEST(LoadReportSecret, ConcurrentFirstUsesAgree) {
    TemporaryFolder folder;
    const KRIString path = folder.Text().c_str();
    constexpr int kThreads = 8;
    std::vector<std::array<std::uint8_t, kReportSecretSize>> secrets(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] { EXPECT_TRUE(LoadReportSecret(path, secrets[i].data())); });
    for (std::thread& thread : threads) thread.join();
    for (int i = 1; i < kThreads; ++i) EXPECT_EQ(secrets[i], secrets[0]) << i;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(LoadReportSecret, RefusesAFileOfTheWrongSize) {
    TemporaryFolder folder;
    std::FILE* file = std::fopen((folder.Path() / kReportSecretFileName).string().c_str(), "wb");
    std::fputs("short", file);
    std::fclose(file);
    std::uint8_t secret[kReportSecretSize];
    EXPECT_FALSE(LoadReportSecret(folder.Text().c_str(), secret));
}

// A folder text the system would cut at its NUL names no folder: the secret file its
// first part names is not read.
TEST(LoadReportSecret, AFolderWithANulNamesNoSecret) {
    TemporaryFolder folder;
    std::uint8_t secret[kReportSecretSize];
    ASSERT_TRUE(LoadReportSecret(folder.Text().c_str(), secret));
    const std::string cut = (folder.Path() / kReportSecretFileName).string() + std::string(1, '\0');
    EXPECT_FALSE(LoadReportSecret(KRIString(cut.data(), std::uint32_t(cut.size())), secret));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(SameToken, ComparesWholeTexts) {
    EXPECT_TRUE(SameToken("abc", "abc"));
    EXPECT_FALSE(SameToken("abc", "abd"));
    EXPECT_FALSE(SameToken("abc", "ab"));
    EXPECT_TRUE(SameToken("", ""));
}

}  // namespace
}  // namespace kri
