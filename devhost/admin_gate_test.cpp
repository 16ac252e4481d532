/*
 * Tests the Base64 decoder alone, then the gate with a password from the environment value, with
 * none, and from a file. The header values are literal Base64 with the decoded text beside most of
 * them, so a failure can be traced to the user, the password or the scheme.
 */
#include "admin_gate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace devhost {
namespace {

TEST(AdminGate, Base64KnownValues) {
    // RFC 4648, section 10.
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"Zg==", "f"},
                                                           {"Zm8=", "fo"},
                                                           {"Zm9v", "foo"},
                                                           {"Zm9vYg==", "foob"},
                                                           {"Zm9vYmE=", "fooba"},
                                                           {"Zm9vYmFy", "foobar"}};
    for (const auto& [encoded, decoded] : vectors)
        EXPECT_EQ(DecodeBase64(encoded), std::string(decoded)) << encoded;
    // In order: a length of 3, padding from the second character, padding before the last group, a
    // length of 5, and padding at the front.
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!", "=Zm9"})
        EXPECT_FALSE(DecodeBase64(bad)) << bad;
}

TEST(AdminGate, ChecksUserAndPassword) {
    std::string error;
    std::optional<AdminGate> gate = AdminGate::Make("", "s3cret", error);
    ASSERT_TRUE(gate);
    EXPECT_TRUE(gate->Enabled());
    const std::pair<const char*, bool> headers[] = {
        {"Basic YWRtaW46czNjcmV0", true},      // admin:s3cret
        {"Basic YWRtaW46czNjcmV0eA==", false}, // admin:s3cretx
        {"Basic YWRtaW46czNjcmU=", false},     // admin:s3cre
        {"Basic cm9vdDpzM2NyZXQ=", false},     // root:s3cret
        {"Basic YWRtaW4=", false},             // admin
        {"Bearer YWRtaW46czNjcmV0", false},
        {"", false},
    };
    for (const auto& [header, allowed] : headers)
        EXPECT_EQ(gate->Allows(header), allowed) << header;
}

TEST(AdminGate, ClosedWithoutAPassword) {
    std::string error;
    // Having no password source is not an error: Make still returns a gate, but a closed one.
    std::optional<AdminGate> gate = AdminGate::Make("", nullptr, error);
    ASSERT_TRUE(gate);
    EXPECT_FALSE(gate->Enabled());
    EXPECT_FALSE(gate->Allows("Basic YWRtaW46"));  // admin: with an empty password
}

TEST(AdminGate, PasswordFileWinsAndMustHoldOne) {
    std::filesystem::path file = std::filesystem::temp_directory_path() / "quillet-admin-gate-test";
    // The CRLF ending checks that the carriage return is dropped from the password as well as the
    // line feed.
    std::ofstream(file) << "from-file\r\n";
    std::string error;
    std::optional<AdminGate> gate = AdminGate::Make(file.string(), "from-env", error);
    ASSERT_TRUE(gate);
    EXPECT_TRUE(gate->Allows("Basic YWRtaW46ZnJvbS1maWxl"));  // admin:from-file
    // The file can now be read but its first line is empty. Make must fail instead of falling back
    // to the environment value, which is why one is still passed.
    std::ofstream(file) << "\n";
    EXPECT_FALSE(AdminGate::Make(file.string(), "from-env", error));
    std::filesystem::remove(file);
    // With the file gone the failure comes from opening it, and the last check looks for that
    // message.
    EXPECT_FALSE(AdminGate::Make(file.string(), "from-env", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace devhost
