/*
 * Tests the report token from key to comparison. Fixed secrets make the HMAC results repeatable,
 * and hand-made tokens exercise the parser without any HMAC. The secret file is tested in
 * temporary folders, by repeated, concurrent and refused loads; counting the folder's entries also
 * shows whether temporary files were left behind.
 */
#include "mail/report_token.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "foundation/test_bytes.h"
#include "mail/mail_test_folder.h"

namespace kri {
namespace {

using testing::StdString;
using testing::TemporaryFolder;

TEST(ReportToken, KnownAnswers) {
    std::uint8_t secret[kReportSecretSize];
    for (std::size_t i = 0; i < kReportSecretSize; ++i) secret[i] = std::uint8_t(i);
    const ReportField fields[] = {
        {"MessageID", "msg245173158541667"}, {"Status", "F"}, {"Info", "550- Mailbox Unavailable"}};
    // Computed with Python's hmac module over the netstrings of the fields and of the
    // pair "Attempt" and the attempt's digits.
    EXPECT_EQ(StdString(ReportToken(fields, 3, 1, secret)),
              "1-07b44b0d2380a169d8dc3e55e2eebac14e2331c3");
    // With no fields the signed message is just the attempt pair, "7:Attempt,1:1,".
    EXPECT_EQ(StdString(ReportToken(fields, 0, 1, secret)),
              "1-93d7e8852e34d907db8f9549b4952aa3167bfdc1");
    EXPECT_EQ(StdString(ReportToken(fields, 3, 2, secret)),
              "2-82e770cb99de05a0a3a39efdb999928afeb15b3f");
}

TEST(ReportToken, FieldBoundariesMatter) {
    std::uint8_t secret[kReportSecretSize] = {};
    // Joined without lengths, both lists would read "Toa,b". As netstrings they differ from the
    // first value on: "3:a,b," against "1:a,".
    const ReportField joined[] = {{"To", "a,b"}};
    const ReportField split[] = {{"To", "a"}, {",b", ""}};
    EXPECT_FALSE(SameToken(ReportToken(joined, 1, 1, secret), ReportToken(split, 2, 1, secret)));
}

TEST(ReportToken, TheAttemptIsReadFromAWholeTokenOnly) {
    // Forty letters "a" are enough here, since TokenAttempt looks at the form of the digits and
    // computes nothing.
    const std::string mac(40, 'a');
    struct Case {
        const char* name;
        std::string token;
        bool valid;
        std::uint32_t attempt;
    };
    // Some rows get past the first checks: "+1-" has its separator at 2 and the matching length of
    // 43, so only the digit loop refuses it. "1234567890-" is stopped by the limit of nine digits.
    const Case cases[] = {
        {"first attempt", "1-" + mac, true, 1},
        {"a later attempt", "123456789-" + mac, true, 123456789},
        {"extra characters at the end", "1-" + mac + "0", false, 0},
        {"a character short", "1-" + mac.substr(1), false, 0},
        {"upper-case digits", "1-" + std::string(40, 'A'), false, 0},
        {"no attempt", "-" + mac, false, 0},
        {"a leading zero", "01-" + mac, false, 0},
        {"ten digits", "1234567890-" + mac, false, 0},
        {"a sign", "+1-" + mac, false, 0},
        {"no separator", "1" + mac, false, 0},
        {"the bare mac", mac, false, 0},
        {"empty", "", false, 0},
    };
    for (const Case& c : cases) {
        // Reset for each row, so the 0 expected with a refused token shows that the output was not
        // written.
        std::uint32_t attempt = 0;
        EXPECT_EQ(TokenAttempt(KRIString(c.token.c_str()), attempt), c.valid) << c.name;
        EXPECT_EQ(attempt, c.attempt) << c.name;
    }
}

TEST(LoadReportSecret, MadeOnceOwnerOnlyAndShared) {
    TemporaryFolder folder;
    const KRIString path = folder.Text().c_str();
    std::uint8_t first[kReportSecretSize];
    std::uint8_t again[kReportSecretSize];
    ASSERT_TRUE(LoadReportSecret(path, first));
    // The second load finds the file and must return the same bytes; a secret made anew would
    // differ.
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
    // Sized before the threads start, so the elements do not move, and each thread writes only its
    // own; no lock is needed.
    std::vector<std::array<std::uint8_t, kReportSecretSize>> secrets(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] { EXPECT_TRUE(LoadReportSecret(path, secrets[i].data())); });
    // All threads must be joined before the secrets are compared and the folder is counted.
    for (std::thread& thread : threads) thread.join();
    for (int i = 1; i < kThreads; ++i) EXPECT_EQ(secrets[i], secrets[0]) << i;
    // A single entry means that the writers that lost the race removed their temporary files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(LoadReportSecret, RefusesAFileOfTheWrongSize) {
    TemporaryFolder folder;
    // The file exists before the load, so no secret is published over it, and its five bytes fall
    // short of the 32 required.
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
    // Makes a real secret first, so that there is a file for the cut path to hit.
    ASSERT_TRUE(LoadReportSecret(folder.Text().c_str(), secret));
    // The folder text is the secret file's own path and a NUL. With the file name joined on
    // behind, a system call that stops at the NUL would open the real secret.
    const std::string cut = (folder.Path() / kReportSecretFileName).string() + std::string(1, '\0');
    // The constructor with a length keeps the NUL in the text; one that takes a C string would end
    // before it.
    EXPECT_FALSE(LoadReportSecret(KRIString(cut.data(), std::uint32_t(cut.size())), secret));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(SameToken, ComparesWholeTexts) {
    EXPECT_TRUE(SameToken("abc", "abc"));
    // Equal lengths with a difference in the last character require the loop to reach the end; the
    // shorter text below is refused by its length.
    EXPECT_FALSE(SameToken("abc", "abd"));
    EXPECT_FALSE(SameToken("abc", "ab"));
    EXPECT_TRUE(SameToken("", ""));
}

}  // namespace
}  // namespace kri
