/*
 * Runs LoadLoginFiles against real files in two test folders, one acting as the module folder and
 * the other as a place outside it. The tests write password or CA files, call the fixture's Load
 * with a server form, and compare the returned outcome text and the options it filled. An empty
 * outcome means the delivery may go on.
 */
#include "mail/login_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/file_calls.h"
#include "foundation/test_bytes.h"
#include "platform/test_folder.h"
#include "platform/test_links.h"

namespace kri {
namespace {

using platform::TestFolder;
using testing::StdString;
using testing::TextOf;

constexpr char kLogin[] = "smtp://site@mail.example";

// Writes a file only the process's account may read, as a site owner should.
void WritePrivate(const std::string& path, const std::string& text) {
    ASSERT_TRUE(files::CreatePrivateFile(TextOf(path), text.data(), text.size()));
}

class LoginFilesTest : public ::testing::Test {
 protected:
    void SetUp() override {
        ASSERT_TRUE(module_.IsMade() && elsewhere_.IsMade());
        folder_ = TextOf(module_.Path() + platform::kPathSeparator);
    }

    KRIString Load(const char* server, const char* passwordFile, const char* caFile = "") {
        // Starts from fresh options so that a password or CA path from an earlier row cannot pass
        // for the result of this one.
        options_ = DeliveryOptions();
        return LoadLoginFiles(server, folder_, passwordFile, caFile, options_);
    }

    TestFolder module_, elsewhere_;
    KRIString folder_;
    DeliveryOptions options_;
};

TEST_F(LoginFilesTest, ReadsThePasswordOfAUserWithoutItsLineEnds) {
    const struct {
        const char* name;
        std::string content;
        std::string password;
    } rows[] = {
        {"bare", "s3cret", "s3cret"},
        {"written by echo", "s3cret\n", "s3cret"},
        {"CR LF", "s3cret\r\n\r\n", "s3cret"},
        {"blanks are the password's", " s3 cret ", " s3 cret "},
    };
    int n = 0;
    for (const auto& row : rows) {
        const std::string name = "pw" + std::to_string(n++);
        WritePrivate(module_.Path(name), row.content);
        EXPECT_EQ(StdString(Load(kLogin, name.c_str())), "") << row.name;
        EXPECT_EQ(StdString(options_.password), row.password) << row.name;
    }
}

TEST_F(LoginFilesTest, FailuresNameTheLocationAndNothingRead) {
    WritePrivate(module_.Path("pw"), "s3cret");
    // One byte over the 1024 that ReadPassword accepts, so the size check refuses it before
    // reading.
    WritePrivate(module_.Path("huge"), std::string(1025, 'x'));
    WritePrivate(elsewhere_.Path("outside"), "s3cret");
    // Where the link cannot be made, its row falls back to the missing file and that file's
    // outcome, so the table still holds.
    const bool linked = platform::MakeLink(module_.Path("link"), elsewhere_.Path("outside"), false);
    // The file called "missing" is never created, so an empty outcome in the first two rows shows
    // that the password file was not tried.
    const struct {
        const char* name;
        const char* server;
        const char* passwordFile;
        const char* caFile;
        const char* outcome;
    } rows[] = {
        {"no user: no password read", "smtp://mail.example", "missing", "", ""},
        {"plain form: no password read", "mail.example:25", "missing", "", ""},
        {"a user without a password file", kLogin, "", "",
         "No password file named for the mail server's user"},
        {"a missing file", kLogin, "missing", "", "Password file cannot be read (missing)"},
        {"a file too large for a password", kLogin, "huge", "",
         "Password file cannot be read (huge)"},
        {"a link out of the module folder", kLogin, linked ? "link" : "missing", "",
         linked ? "Password file cannot be read (link)" : "Password file cannot be read (missing)"},
        {"a missing CA file", kLogin, "pw", "ca.pem", "CA file cannot be read (ca.pem)"},
        {"plain SMTP: no CA file read", "mail.example", "", "ca.pem", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(StdString(Load(row.server, row.passwordFile, row.caFile)), row.outcome)
            << row.name;
        // A delivery that is stopped must not carry a password. The row with the missing CA file
        // names a readable "pw" and still leaves the password empty, because the CA file is
        // checked first.
        if (*row.outcome) {
            EXPECT_EQ(StdString(options_.password), "") << row.name;
        }
    }
}

TEST_F(LoginFilesTest, ACAFileInsideTheFolderIsNamedInFull) {
    module_.Write("ca.pem", "-----BEGIN CERTIFICATE-----\n");
    // The form names no user, so the empty password file name is no failure.
    EXPECT_EQ(StdString(Load("smtps://mail.example", "", "ca.pem")), "");
    EXPECT_EQ(StdString(options_.caFile), module_.Path("ca.pem"));
}

#if !defined(_WIN32)
TEST_F(LoginFilesTest, APasswordFileOthersCanReadIsRefused) {
    namespace fs = std::filesystem;
    // Mode 0644: the content would be accepted, so the refusal can come from the permissions
    // alone.
    fs::permissions(module_.Write("pw", "s3cret"), fs::perms::owner_read | fs::perms::owner_write |
                                                       fs::perms::group_read |
                                                       fs::perms::others_read);
    EXPECT_EQ(StdString(Load(kLogin, "pw")), "Password file can be read by other accounts (pw)");
    EXPECT_EQ(StdString(options_.password), "");
}
#endif

}  // namespace
}  // namespace kri
