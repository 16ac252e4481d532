// The salts of kriPGP's messages come from the operating system: copies of the module
// loaded one after another, each with everything made anew within the same second or
// two, still write messages that share no salt, and GnuPG reads every one of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host/four_char_code.h"
#include "support/fake_host.h"
#include "support/loaded_module.h"
#include "support/scratch_folder.h"
#if !defined(_WIN32)
#include "support/posix/gnupg_home.h"
#endif

namespace kri {
namespace {

using test::FakeHost;
using test::LoadedModule;

constexpr char kPassPhrase[] = "one phrase for all";
constexpr int kModules = 100;

// The kriPGP message of text from a module loaded from path, served as a page would.
std::string EncryptWithModuleAt(const std::string& path, const std::string& text) {
    const LoadedModule module(path.c_str());
    FakeHost host;
    KRIRequest start = host.Request(code::kInitialize);
    EXPECT_EQ(module(start), code::kOk);
    FakeHost page;
    page.Tag("kriPGP").Param("passPhrase", kPassPhrase).Body(text);
    KRIRequest request = page.Request(code::kTag);
    EXPECT_EQ(module(request), code::kOk);
    return page.Output();
}

// Sixteen bytes of text in a literal data packet (format 'b', no name, date 0): with its
// 8 header bytes a whole number of cipher blocks, so GnuPG finds no padding after it.
std::string LiteralPacket(int i) {
    std::string text = "message " + std::to_string(1000 + i) + " here";
    return std::string("\xCB\x16" "b\0\0\0\0\0", 8) + text.substr(0, 16);
}

// The first 24 Base64 characters of the body: bytes 0 to 17 of the message, which are
// fixed but for bytes 11 to 17, the first seven of the salt.
std::string SaltCharacters(const std::string& armored) {
    const std::size_t body = armored.find("\r\n\r\n");
    return body == std::string::npos ? std::string() : armored.substr(body + 4, 24);
}

TEST(PgpSalts, FreshlyLoadedModulesShareNoSalt) {
    const test::ScratchFolder folder;
    const char* built = std::getenv("QUILLET_MODULE");
    ASSERT_NE(built, nullptr);
    std::vector<std::string> messages;
    std::set<std::string> salts;
    for (int i = 0; i < kModules; ++i) {
        // A loader takes a second load of one file for the same module; a copy is another.
        const std::string copy = folder.PathOf("module-" + std::to_string(i) +
                                               std::filesystem::path(built).extension().string());
        std::filesystem::copy_file(built, copy);
        messages.push_back(EncryptWithModuleAt(copy, LiteralPacket(i)));
        const std::string salt = SaltCharacters(messages.back());
        ASSERT_EQ(salt.size(), 24u) << messages.back();
        EXPECT_TRUE(salts.insert(salt).second) << "module " << i << " repeats a salt";
    }
#if !defined(_WIN32)
    const test::GnuPgHome gnupg;
    for (int i = 0; i < kModules; ++i) {
        gnupg.Write("message.asc", messages[i]);
        const auto run =
            gnupg.Gpg("--ignore-mdc-error --decrypt " + gnupg.Quoted("message.asc"), kPassPhrase);
        EXPECT_EQ(run.status, 0) << i << ": " << run.err;
        EXPECT_EQ(run.out, LiteralPacket(i).substr(8)) << i;
    }
#endif
}

}  // namespace
}  // namespace kri
