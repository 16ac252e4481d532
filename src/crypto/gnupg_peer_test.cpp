// GnuPG as the real peer of the message formats, both ways: it decrypts the module's
// messages of both kinds, and the module decrypts what GnuPG writes with every option
// that changes the message. GnuPG is a peer on POSIX only (support/posix/gnupg_home.h).
#if !defined(_WIN32)
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "crypto/armor.h"
#include "crypto/pgp_message.h"
#include "foundation/test_bytes.h"
#include "support/posix/gnupg_home.h"

namespace kri {
namespace {

using test::GnuPgHome;
using testing::BufferOf;
using testing::BytesOf;
using testing::StdString;
using testing::TextOf;

constexpr char kPassPhrase[] = "correct horse";

// A literal data packet (RFC 2440 section 5.9): format 'b', no file name, date 0.
std::string LiteralPacket(const std::string& data) {
    return std::string("\xCB") + static_cast<char>(6 + data.size()) +
           std::string("b\0\0\0\0\0", 6) + data;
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

// GnuPG writes its armor with bare line feeds on POSIX; the seed's reader took armor lines
// ended by carriage return and line feed only, and the test of its messages keeps to that.
std::string WithCarriageReturns(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

struct Decrypted {
    PgpReadStatus status;
    std::string plaintext;
};

Decrypted Decrypt(const std::string& armored, const std::string& passPhrase) {
    KRIBuffer result;
    const PgpReadOutcome outcome =
        PgpRead(TextOf(armored), TextOf(passPhrase), PgpReadOptions(), result);
    return {outcome.status,
            StdString(KRIString(reinterpret_cast<const char*>(result.Data()), result.Size()))};
}

// Bytes of every value, in an order that repeats only rarely.
std::string Binary(std::size_t n) {
    std::mt19937 random(static_cast<std::mt19937::result_type>(n));
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// Text of n bytes with line feeds.
std::string Text(std::size_t n) {
    std::string text;
    for (int i = 0; text.size() < n; ++i)
        text += "Line " + std::to_string(i) + " of a text to keep secret.\n";
    return text.substr(0, n);
}

TEST(GnuPgTest, GnuPgDecryptsOurMessages) {
    const GnuPgHome gnupg;
    // 8 header bytes and 24 data bytes: a whole number of blocks, so nothing is padded.
    const std::string data = "Quillet to GnuPG: hello.";
    const std::string literal = LiteralPacket(data);
    ASSERT_EQ(literal.size() % 8, 0u);
    gnupg.Write("ours.asc", StdString(PgpEncrypt(BufferOf(literal), kPassPhrase, "", true)));

    const GnuPgHome::Run decrypted =
        gnupg.Gpg("--ignore-mdc-error --decrypt " + gnupg.Quoted("ours.asc"), kPassPhrase);
    ASSERT_EQ(decrypted.status, 0) << decrypted.err;
    EXPECT_EQ(decrypted.out, data);

    const GnuPgHome::Run listed =
        gnupg.Gpg("--ignore-mdc-error --list-packets " + gnupg.Quoted("ours.asc"), kPassPhrase);
    ASSERT_EQ(listed.status, 0) << listed.err;
    for (const char* expected :
         {":marker packet: PGP", ":symkey enc packet: version 4, cipher 3", "s2k 1, hash 2",
          "tag=9", ":encrypted data packet:", ":literal data packet:"}) {
        EXPECT_NE(listed.out.find(expected), std::string::npos) << expected << "\n" << listed.out;
    }
}

TEST(GnuPgTest, WeDecryptGnuPgMessages) {
    const GnuPgHome gnupg;
    for (const std::string& text : {std::string("Hello from GnuPG\n"), Text(1800)}) {
        gnupg.Write("in.txt", text);
        const GnuPgHome::Run made = gnupg.Gpg(
            "--rfc2440 --symmetric --cipher-algo CAST5 --s2k-mode 1 --s2k-digest-algo SHA1 "
            "--compress-algo none "
            "--armor --yes -o " +
                gnupg.Quoted("gpg.asc") + " " + gnupg.Quoted("in.txt"),
            kPassPhrase);
        ASSERT_EQ(made.status, 0) << made.err;
        const KRIString armored = TextOf(WithCarriageReturns(gnupg.Read("gpg.asc")));
        KRIBuffer result;
        PgpDecrypt(armored, kPassPhrase, result);
        EXPECT_EQ(LiteralData(result), text);

        PgpDecrypt(armored, "wrong horse", result);
        EXPECT_EQ(result.Size(), 0u);
    }
}

// Each option that changes what GnuPG writes, on a text of 1 KiB; each decrypts to
// exactly the text. The first is GnuPG's default: AES-256, iterated and salted SHA-1
// with the largest count, compressed (ZIP), integrity-protected.
TEST(GnuPgTest, WeDecryptGnuPgWithEachOption) {
    const GnuPgHome gnupg;
    const std::string text = Text(1024);
    gnupg.Write("in.txt", text);
    struct Case {
        const char* name;
        const char* options;
    };
    const Case cases[] = {
        {"default", ""},
        {"CAST5", "--cipher-algo CAST5 --force-mdc"},
        {"AES-128", "--cipher-algo AES --force-mdc"},
        {"AES-192", "--cipher-algo AES192 --force-mdc"},
        {"AES-256", "--cipher-algo AES256 --force-mdc"},
        {"ZIP", "--compress-algo zip"},
        {"ZLIB", "--compress-algo zlib"},
        {"no compression", "--compress-algo none"},
        {"string-to-key SHA-1", "--s2k-digest-algo SHA1"},
        {"string-to-key SHA-256", "--s2k-digest-algo SHA256"},
        {"string-to-key SHA-224", "--s2k-digest-algo SHA224"},
        {"string-to-key SHA-384", "--s2k-digest-algo SHA384"},
        {"string-to-key SHA-512", "--s2k-digest-algo SHA512"},
        {"simple string-to-key", "--s2k-mode 0"},
        {"salted string-to-key", "--s2k-mode 1"},
        {"iterated string-to-key, smallest count", "--s2k-mode 3 --s2k-count 1024"},
        {"ZLIB under CAST5 and SHA-256",
         "--cipher-algo CAST5 --force-mdc --compress-algo zlib --s2k-digest-algo SHA256"},
    };
    for (const Case& c : cases) {
        const GnuPgHome::Run made =
            gnupg.Gpg(std::string("--symmetric --armor --yes ") + c.options + " -o " +
                          gnupg.Quoted("gpg.asc") + " " + gnupg.Quoted("in.txt"),
                      kPassPhrase);
        ASSERT_EQ(made.status, 0) << c.name << ": " << made.err;
        const Decrypted decrypted = Decrypt(gnupg.Read("gpg.asc"), kPassPhrase);
        EXPECT_EQ(decrypted.status, PgpReadStatus::kOk) << c.name;
        EXPECT_TRUE(decrypted.plaintext == text) << c.name;
    }
}

// Sizes around the cipher block and beyond the packet lengths' forms, binary bytes, text
// from a pipe (which GnuPG writes with partial body lengths), a non-ASCII pass phrase.
TEST(GnuPgTest, WeDecryptGnuPgAtEverySize) {
    const GnuPgHome gnupg;
    struct Case {
        const char* name;
        std::string plaintext;
        bool piped;
        std::string passPhrase;
    };
    const Case cases[] = {
        {"empty", "", false, kPassPhrase},
        {"1 byte", "x", false, kPassPhrase},
        {"15 bytes", Text(15), false, kPassPhrase},
        {"16 bytes", Text(16), false, kPassPhrase},
        {"64 KiB", Text(64 << 10), false, kPassPhrase},
        {"1 MiB of binary", Binary(1 << 20), false, kPassPhrase},
        {"64 KiB of binary from a pipe", Binary(64 << 10), true, kPassPhrase},
        {"1 MiB of text from a pipe", Text(1 << 20), true, kPassPhrase},
        {"non-ASCII pass phrase", "Grüße", false, "pässwörd ✓ ключ"},
    };
    for (const Case& c : cases) {
        const std::string output = "-o " + gnupg.Quoted("gpg.asc");
        GnuPgHome::Run made;
        if (c.piped) {
            made = gnupg.GpgPiped("--symmetric --armor --yes " + output, c.passPhrase, c.plaintext);
        } else {
            gnupg.Write("in.bin", c.plaintext);
            made = gnupg.Gpg("--symmetric --armor --yes " + output + " " + gnupg.Quoted("in.bin"),
                             c.passPhrase);
        }
        ASSERT_EQ(made.status, 0) << c.name << ": " << made.err;
        const Decrypted decrypted = Decrypt(gnupg.Read("gpg.asc"), c.passPhrase);
        EXPECT_EQ(decrypted.status, PgpReadStatus::kOk) << c.name;
        EXPECT_TRUE(decrypted.plaintext == c.plaintext)
            << c.name << ": " << decrypted.plaintext.size() << " bytes";
        EXPECT_EQ(Decrypt(gnupg.Read("gpg.asc"), "wrong").status, PgpReadStatus::kWrongPassPhrase)
            << c.name;
    }
}

// A byte changed inside GnuPG's integrity-protected data (the armor made good again)
// gives the integrity failure and never the plaintext.
TEST(GnuPgTest, ChangedGnuPgMessageFailsItsIntegrityCheck) {
    const GnuPgHome gnupg;
    gnupg.Write("in.txt", Text(2000));
    const GnuPgHome::Run made =
        gnupg.Gpg("--symmetric --armor --compress-algo none -o " + gnupg.Quoted("gpg.asc") + " " +
                      gnupg.Quoted("in.txt"),
                  kPassPhrase);
    ASSERT_EQ(made.status, 0) << made.err;
    KRIBuffer packets;
    ArmorRead(TextOf(gnupg.Read("gpg.asc")), packets);
    ASSERT_GT(packets.Size(), 1000u);
    for (std::uint32_t at : {packets.Size() / 2, packets.Size() - 30, packets.Size() - 1}) {
        KRIBuffer changed = packets;
        changed.Data()[at] ^= 0x04;
        const Decrypted decrypted =
            Decrypt(StdString(ArmorWrite(changed, kArmorMessage, "")), kPassPhrase);
        EXPECT_EQ(decrypted.status, PgpReadStatus::kIntegrityFailed) << "byte " << at;
        EXPECT_EQ(decrypted.plaintext, "") << "byte " << at;
    }
}

// Plain `gpg --decrypt` reads the integrity-protected messages: exit 0, exactly the
// plaintext, and nothing on standard error that warns.
TEST(GnuPgTest, GnuPgDecryptsOurProtectedMessages) {
    const GnuPgHome gnupg;
    for (const std::string& plaintext :
         {std::string(), std::string("Hello"), Text(5000), Binary(1 << 20)}) {
        gnupg.Write("ours.asc", StdString(PgpEncryptProtected(BufferOf(plaintext), kPassPhrase)));
        const GnuPgHome::Run run = gnupg.Gpg("--decrypt " + gnupg.Quoted("ours.asc"), kPassPhrase);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.out == plaintext) << plaintext.size() << " bytes";
        for (const char* warning :
             {"WARNING", "warning", "not integrity protected", "error", "invalid"}) {
            EXPECT_EQ(run.err.find(warning), std::string::npos) << warning << " in: " << run.err;
        }
    }
    const GnuPgHome::Run listed =
        gnupg.Gpg("--list-packets " + gnupg.Quoted("ours.asc"), kPassPhrase);
    for (const char* expected :
         {":symkey enc packet: version 4, cipher 9, aead 0,s2k 3, hash 8",
          ":encrypted data packet:", "mdc_method: 2", ":literal data packet:"}) {
        EXPECT_NE(listed.out.find(expected), std::string::npos) << expected << "\n" << listed.out;
    }
}

}  // namespace
}  // namespace kri
#endif
