// GnuPG as the real peer of the message format, both ways: it decrypts the module's
// messages, and the module decrypts its --rfc2440 CAST5 messages. Each test runs gpg in a
// temporary GNUPGHOME of its own, in batch mode with the pass phrase on the command line.
// GnuPG is a peer on POSIX only: under Wine the shell and gpg are no Windows programs.
#if !defined(_WIN32)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "crypto/pgp_message.h"
#include "crypto/test_bytes.h"

namespace kri {
namespace {

namespace fs = std::filesystem;
using testing::BufferOf;
using testing::BytesOf;
using testing::StdString;
using testing::TextOf;

constexpr char kPassPhrase[] = "correct horse";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A temporary folder that is GnuPG's home for one test; its agent is stopped and the
// folder removed at the end.
class GnuPgTest : public ::testing::Test {
 protected:
    void SetUp() override {
#if defined(_WIN32)
        GTEST_SKIP() << "GnuPG is the peer of the POSIX build; the Windows suite runs under Wine";
#endif
        dir_ = fs::temp_directory_path() /
               ("quillet-gpg-" + std::to_string(std::random_device()()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "home");
        fs::permissions(dir_ / "home", fs::perms::owner_all, fs::perm_options::replace);
    }
    ~GnuPgTest() override {
        if (dir_.empty()) return;
        Shell("gpgconf --kill all");
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Runs gpg with the arguments, standard output to the file out; returns its status.
    int Gpg(const std::string& arguments, const std::string& out) {
        return Shell("gpg --batch --pinentry-mode loopback --passphrase '" + std::string(kPassPhrase) +
                     "' " + arguments + " >'" + Path(out) + "' 2>>'" + Path("gpg.log") + "'");
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Log() const { return ReadFile(dir_ / "gpg.log"); }

 private:
    int Shell(const std::string& command) {
        return std::system(("GNUPGHOME='" + (dir_ / "home").string() + "' " + command).c_str());
    }

    fs::path dir_;
};

// A literal data packet (RFC 2440 section 5.9): format 'b', no file name, date 0.
std::string LiteralPacket(const std::string& data) {
    return std::string("\xCB") + static_cast<char>(6 + data.size()) + std::string("b\0\0\0\0\0", 6) + data;
}

// The data part of the literal packet at the start of bytes, or "(not a literal)".
std::string LiteralData(const KRIBuffer& bytes) {
    std::uint32_t position = 0, length = 0;
    std::uint8_t tag = 0;
    if (ReadPacketHeader(bytes, position, tag, length) == 0 || tag != kTagLiteralData ||
        length != bytes.Size() - position || length < 6) {
        return "(not a literal)";
    }
    const std::uint32_t nameLength = bytes.ByteAt(position + 1);
    const std::uint32_t dataStart = position + 2 + nameLength + 4;
    return std::string(bytes.Data() + dataStart, bytes.Data() + bytes.Size());
}

// GnuPG writes its armor with bare line feeds on POSIX; the module takes armor lines ended
// by carriage return and line feed, as it writes them itself.
std::string WithCarriageReturns(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

TEST_F(GnuPgTest, GnuPgDecryptsOurMessages) {
    // 8 header bytes and 24 data bytes: a whole number of blocks, so nothing is padded.
    const std::string data = "Quillet to GnuPG: hello.";
    const std::string literal = LiteralPacket(data);
    ASSERT_EQ(literal.size() % 8, 0u);
    WriteFile(Path("ours.asc"), StdString(PgpEncrypt(BufferOf(literal), kPassPhrase, "", true)));

    ASSERT_EQ(Gpg("--ignore-mdc-error --decrypt '" + Path("ours.asc") + "'", "plain"), 0) << Log();
    EXPECT_EQ(ReadFile(Path("plain")), data);

    ASSERT_EQ(Gpg("--ignore-mdc-error --list-packets '" + Path("ours.asc") + "'", "packets"), 0) << Log();
    const std::string packets = ReadFile(Path("packets"));
    for (const char* expected : {":marker packet: PGP", ":symkey enc packet: version 4, cipher 3",
                                 "s2k 1, hash 2", "tag=9", ":encrypted data packet:",
                                 ":literal data packet:"}) {
        EXPECT_NE(packets.find(expected), std::string::npos) << expected << "\n" << packets;
    }
}

TEST_F(GnuPgTest, WeDecryptGnuPgMessages) {
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "Line " + std::to_string(i) + " of a longer text.\n";
    for (const std::string& text : {std::string("Hello from GnuPG\n"), longText}) {
        WriteFile(Path("in.txt"), text);
        std::error_code ignored;
        fs::remove(Path("gpg.asc"), ignored);
        ASSERT_EQ(Gpg("--rfc2440 --symmetric --cipher-algo CAST5 --s2k-mode 1 --s2k-digest-algo SHA1 "
                      "--compress-algo none --armor -o '" + Path("gpg.asc") + "' '" + Path("in.txt") + "'",
                      "out"),
                  0)
            << Log();
        const KRIString armored = TextOf(WithCarriageReturns(ReadFile(Path("gpg.asc"))));
        KRIBuffer result;
        PgpDecrypt(armored, kPassPhrase, result);
        EXPECT_EQ(LiteralData(result), text);

        PgpDecrypt(armored, "wrong horse", result);
        EXPECT_EQ(result.Size(), 0u);
    }
}

// GnuPG's default symmetric message carries integrity protection (packet tag 18), which
// the module does not read: the result is empty.
TEST_F(GnuPgTest, IntegrityProtectedMessagesGiveNothing) {
    WriteFile(Path("in.txt"), "protected");
    ASSERT_EQ(Gpg("--symmetric --cipher-algo CAST5 --s2k-mode 1 --s2k-digest-algo SHA1 "
                  "--compress-algo none --armor -o '" + Path("gpg.asc") + "' '" + Path("in.txt") + "'",
                  "out"),
              0)
        << Log();
    KRIBuffer result;
    PgpDecrypt(TextOf(WithCarriageReturns(ReadFile(Path("gpg.asc")))), kPassPhrase, result);
    EXPECT_EQ(result.Size(), 0u);
}

}  // namespace
}  // namespace kri
#endif
