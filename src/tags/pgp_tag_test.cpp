/*
 * Runs the kriPGP tag against a fake host and checks its result code, its output and the errors it
 * reports. Serve makes one call of PgpTag on a prepared host; Pgp, Encrypt and Decrypt wrap it for
 * tests that need only the output. Encryption draws on a random source, so the tests don't compare
 * whole armored messages with fixed text but decrypt them again. PgpTagFile adds a temporary
 * folder for pass phrases read from files. The random source is shared by the whole process, so
 * the test that replaces it must put it back.
 */
#include "tags/pgp_tag.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "crypto/armor.h"
#include "crypto/pgp_message.h"
#include "host/four_char_code.h"
#include "platform/system_random.h"
#include "platform/test_folder.h"
#include "platform/test_modes.h"
#include "support/fake_host.h"

namespace kri {
namespace {

using namespace std::string_literals;
using platform::TestFolder;
using test::FakeHost;

// The report for the mode "sideways", which stands for any unknown mode in these tests.
constexpr char kInvalidMode[] = "The value &quot;sideways&quot; is an invalid mode value.";
// Expected both for a location the host cannot map and for a path that names no readable file; the
// tag does not tell them apart.
constexpr char kNotAccessible[] = "The specified file location is not accessible.";

struct Served {
    std::uint32_t result;
    std::string output;
};

// The host must have its tag, body and parameters before this call, since the request is taken
// from it here.
Served Serve(FakeHost& host) {
    KRIRequest request = host.Request(code::kTag);
    KRIString output;
    const std::uint32_t result = PgpTag(request, output);
    // Built with the length, so a NUL byte in the output would not cut it short.
    return {result, std::string(output.CStr(), output.Length())};
}

// The output of one kriPGP tag with these parameters around body.
Served Pgp(const FakeHost::Pairs& params, const std::string& body) {
    // Each call gets a fresh host, which is gone on return together with its reported errors.
    // Tests that look at the errors therefore build a host themselves.
    FakeHost host;
    host.Tag("kriPGP").Body(body);
    for (const auto& [name, value] : params) host.Param(name, value);
    return Serve(host);
}

// Names no mode and so relies on encryption being the default. The result code is dropped: a
// failure shows only as an output that does not decrypt to the expected text.
std::string Encrypt(const std::string& passPhrase, const std::string& body) {
    return Pgp({{"passPhrase", passPhrase}}, body).output;
}

std::string Decrypt(const std::string& passPhrase, const std::string& body) {
    return Pgp({{"mode", "decryptWithPhrase"}, {"passPhrase", passPhrase}}, body).output;
}

TEST(PgpTag, EncryptsToAnArmoredMessageWithoutVersion) {
    const std::string armored = Encrypt("secret", "Hello");
    // rfind with position 0 can match only at the very start. The blank line right after the BEGIN
    // line shows that the armor has no header lines.
    EXPECT_EQ(armored.rfind("-----BEGIN PGP MESSAGE-----\r\n\r\n", 0), 0u) << armored;
    EXPECT_TRUE(armored.ends_with("\r\n-----END PGP MESSAGE-----\r\n")) << armored;
    EXPECT_EQ(armored.find("Version"), std::string::npos);
    // The classic format pads with spaces to a multiple of 8: the 5 characters of "Hello" come
    // back with 3 spaces.
    EXPECT_EQ(Decrypt("secret", armored), "Hello   ");
}

TEST(PgpTag, Modes) {
    // The white space around the text is trimmed before encryption. What is left, "some text", has
    // 9 characters and comes back as 16, with 7 spaces of padding.
    const std::string armored = Encrypt("k", "  \r\n\tsome text\t \r\n");
    struct Case {
        const char* name;
        FakeHost::Pairs params;
        std::string body;
        std::uint32_t result;
        std::string output;
    };
    // Failed decryptions and blank bodies all give result 0 and no output. The wrong pass phrase
    // differs only in case, so pass phrases must be compared exactly, unlike modes.
    const Case cases[] = {
        {"decrypt in capitals",
         {{"mode", "DECRYPTWITHPHRASE"}, {"passPhrase", "k"}},
         armored,
         0,
         "some text       "},
        {"body trimmed before decrypting",
         {{"mode", "decryptwithphrase"}, {"passPhrase", "k"}},
         "\r\n  " + armored + "\t\r\n",
         0,
         "some text       "},
        {"wrong pass phrase", {{"mode", "decryptWithPhrase"}, {"passPhrase", "K"}}, armored, 0, ""},
        {"not a message",
         {{"mode", "decryptWithPhrase"}, {"passPhrase", "k"}},
         "plain words",
         0,
         ""},
        {"white space body, encrypt", {{"passPhrase", "k"}}, " \t\r\n ", 0, ""},
        {"white space body, decrypt",
         {{"mode", "decryptWithPhrase"}, {"passPhrase", "k"}},
         "\r\n",
         0,
         ""},
        {"no body", {{"passPhrase", "k"}}, "", 0, ""},
    };
    for (const Case& c : cases) {
        const Served served = Pgp(c.params, c.body);
        EXPECT_EQ(served.result, c.result) << c.name;
        EXPECT_EQ(served.output, c.output) << c.name;
    }
}

TEST(PgpTag, PassPhraseParameter) {
    EXPECT_EQ(Decrypt("", Encrypt("", "x")), "x       ");
    // The s suffix makes a std::string that keeps the NUL and the "b" after it; a plain literal
    // would end at "a".
    EXPECT_EQ(Decrypt("a\0b"s, Encrypt("a\0b"s, "y")), "y       ");
    // Shows that the bytes after the NUL count: if the tag cut the phrase there, "a" would decrypt
    // this message.
    EXPECT_EQ(Decrypt("a", Encrypt("a\0b"s, "y")), "");
}

// An empty passPhrase is a pass phrase: fileLocation is not even looked at.
TEST(PgpTag, EmptyPassPhraseDoesNotReadTheFile) {
    FakeHost host;
    host.Tag("kriPGP").Body("text").Param("passPhrase", "").Param("fileLocation", "/secret.txt");
    EXPECT_EQ(Serve(host).result, code::kOk);
    // No page path is set up for the location, so a lookup would leave a recorded call and very
    // likely an error.
    EXPECT_TRUE(host.CallsOf(code::kResolvePagePath).empty());
    EXPECT_TRUE(host.Errors().empty());
}

TEST(PgpTag, Errors) {
    struct Case {
        const char* name;
        FakeHost::Pairs params;
        std::uint32_t result;
        std::string message, explanation;
    };
    // Without parameters the report names fileLocation, since passPhrase is tried first as an
    // optional one. An empty mode is a given value and does not fall back to the default. In the
    // markup case "&amp;" must come out as "&amp;amp;": text that looks escaped already is escaped
    // once more.
    const Case cases[] = {
        {"no parameters",
         {},
         code::kMissingRequiredParameter,
         "An &lt;kriPGP&gt; tag was found but it is missing its &quot;fileLocation&quot; "
         "parameter.",
         "Check the &lt;kriPGP&gt; tag to see if the &quot;fileLocation&quot; parameter is missing "
         "or "
         "misspelled."},
        {"invalid mode",
         {{"mode", "sideways"}, {"passPhrase", "k"}},
         code::kInvalidMode,
         kInvalidMode,
         "Please provide a valid mode value."},
        {"empty mode",
         {{"mode", ""}, {"passPhrase", "k"}},
         code::kInvalidMode,
         "The value &quot;&quot; is an invalid mode value.",
         "Please provide a valid mode value."},
        {"mode with markup",
         {{"mode", "<script>alert('x')</script>\"&amp;"}, {"passPhrase", "k"}},
         code::kInvalidMode,
         "The value &quot;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&quot;&amp;amp;&quot; is "
         "an invalid mode value.",
         "Please provide a valid mode value."},
        {"location the host cannot map",
         {{"fileLocation", "/nowhere.txt"}},
         code::kInvalidParameterValue,
         kNotAccessible,
         "Double check the file location."},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.Tag("kriPGP").Body("body");
        for (const auto& [name, value] : c.params) host.Param(name, value);
        const Served served = Serve(host);
        EXPECT_EQ(served.result, c.result) << c.name;
        // The body is not blank, so this also shows that an error hands none of it back unless
        // suppressErrorMessages asks for it.
        EXPECT_EQ(served.output, "") << c.name;
        // Compares the whole list, so a second report for the same error would fail the test.
        EXPECT_EQ(host.Errors(), (FakeHost::Pairs{{c.message, c.explanation}})) << c.name;
    }
}

// Without the system's random source there is no safe salt or prefix: nothing is
// written, and the page owner is told why.
TEST(PgpTag, FailingRandomSourceEncryptsNothing) {
    class FailingSource final : public platform::RandomSource {
     public:
        // Refuses each request, whatever its size.
        bool Fill(void*, std::size_t) const override { return false; }
    } failing;
    platform::InstallRandomSource(&failing);
    // Both formats are tried, because they are encrypted by different functions and each must turn
    // the failure into an empty output.
    for (const char* format : {"", "openpgp"}) {
        FakeHost host;
        host.Tag("kriPGP").Body("Hello").Param("passPhrase", "k");
        // The empty string means leaving the parameter out, not sending it empty.
        if (*format != '\0') host.Param("format", format);
        const Served served = Serve(host);
        EXPECT_EQ(served.result, code::kUnknownError) << format;
        EXPECT_EQ(served.output, "") << format;
        EXPECT_EQ(
            host.Errors(),
            (FakeHost::Pairs{
                {"The text could not be encrypted: the server's random source failed.",
                 "Try the page again later; the server's operating system may need attention."}}))
            << format;
    }
    // The installed pointer refers to a local object and must be gone before the function ends.
    // The checks above are EXPECTs for that reason too: a failing ASSERT would return early and
    // leave the pointer dangling for the tests that follow.
    platform::InstallRandomSource(nullptr);
}

TEST(PgpTag, SuppressedErrorsHandBackTheBody) {
    // The word counts in any case.
    for (const char* yes : {"yes", "Yes", "YES"}) {
        FakeHost host;
        host.Tag("kriPGP")
            .Body("\r\n  the body \t\r\n")
            .Param("mode", "sideways")
            .Param("suppressErrorMessages", yes);
        const Served served = Serve(host);
        EXPECT_EQ(served.result, code::kOk) << yes;
        EXPECT_EQ(served.output, "the body") << yes;
        // Suppressing changes the result and the output only; the host still receives the report.
        EXPECT_EQ(host.Errors().size(), 1u) << yes;
        EXPECT_EQ(host.Errors().at(0).first, kInvalidMode) << yes;
    }
    FakeHost host;
    // Only "yes" suppresses. With "true" the error code comes through.
    host.Tag("kriPGP").Body("b").Param("mode", "sideways").Param("suppressErrorMessages", "true");
    EXPECT_EQ(Serve(host).result, code::kInvalidMode);
}

TEST(PgpTag, ProtectedFormat) {
    for (const char* format : {"openpgp", "OpenPGP"}) {
        const Served encrypted = Pgp({{"passPhrase", "k"}, {"format", format}}, "  Hello\r\n");
        EXPECT_EQ(encrypted.result, code::kOk) << format;
        EXPECT_EQ(encrypted.output.rfind("-----BEGIN PGP MESSAGE-----\r\n\r\n", 0), 0u) << format;
        // Unlike the classic format, this one must give back "Hello" without trailing spaces.
        EXPECT_EQ(Decrypt("k", encrypted.output), "Hello")
            << format << ": exactly the text, no padding";
        // The positive side of requireIntegrity: a protected message passes it, here with the
        // value in capitals.
        const Served required =
            Pgp({{"mode", "decryptWithPhrase"}, {"passPhrase", "k"}, {"requireIntegrity", "YES"}},
                encrypted.output);
        EXPECT_EQ(required.output, "Hello") << format;
    }
    const Served empty = Pgp({{"passPhrase", "k"}, {"format", ""}}, "Hello");
    EXPECT_EQ(empty.result, code::kOk);
    // The 3 spaces of padding are the evidence that an empty format chose the classic message.
    EXPECT_EQ(Decrypt("k", empty.output), "Hello   ") << "an empty format is the seed's";
    FakeHost host;
    // An unknown format stops the tag before it encrypts, and its markup must reach the report
    // escaped.
    host.Tag("kriPGP").Body("Hello").Param("passPhrase", "k").Param("format", "<b>rfc</b>");
    const Served served = Serve(host);
    EXPECT_EQ(served.result, code::kInvalidParameterValue);
    EXPECT_EQ(served.output, "");
    EXPECT_EQ(host.Errors(),
              (FakeHost::Pairs{
                  {"The value &quot;&lt;b&gt;rfc&lt;/b&gt;&quot; is an invalid format value.",
                   "Leave the format out for the classic message, or write "
                   "format=&quot;openpgp&quot;."}}));
}

// A message that cannot be read gives no output and result 0 as before; the seed's own
// failures stay silent, every other one is reported in words a site owner can act on.
TEST(PgpTag, DecryptionReports) {
    const std::string protectedMessage =
        Pgp({{"passPhrase", "k"}, {"format", "openpgp"}}, "Hello").output;
    const std::string seedMessage = Encrypt("k", "Hello");
    KRIBuffer packets;
    // Removes the armor, so that single bytes of the message can be changed below.
    ArmorRead(
        KRIString(protectedMessage.data(), static_cast<std::uint32_t>(protectedMessage.size())),
        packets);
    // Works on a copy; packets must stay intact for the second change.
    KRIBuffer changed = packets;
    // Flips one bit near the end of the encrypted data. ArmorWrite then wraps the changed bytes
    // afresh, so the armor itself is sound and the damage is left for the integrity check to find.
    changed.Data()[packets.Size() - 5] ^= 1;
    const KRIString tampered = ArmorWrite(changed, kArmorMessage, KRIString());
    changed = packets;
    // In the packet that opens the message, a tag byte, a length byte and a version byte come
    // before the cipher number, which puts it at offset 3. The number 10 is Twofish, as in
    // CipherName.
    changed.Data()[3] = 10;
    const KRIString twofish = ArmorWrite(changed, kArmorMessage, KRIString());
    const std::uint8_t bzip2[] = {0xC8, 0x04, 0x03, 0x42, 0x5A, 0x68};
    KRIBuffer compressed(sizeof bzip2);
    std::memcpy(compressed.Data(), bzip2, sizeof bzip2);
    // Encrypts the packet bytes as they stand. The pass phrase is right and decryption works, so
    // the reader gets as far as the compression and refuses it there.
    const KRIString bzip2Message = PgpEncryptPackets(compressed, "k");
    const auto text = [](const KRIString& t) { return std::string(t.CStr(), t.Length()); };

    struct Case {
        const char* name;
        std::string body;
        std::string passPhrase;
        bool requireIntegrity;
        std::string output;
        // Empty when the tag must stay silent.
        FakeHost::Pairs errors;
    };
    // The same wrong pass phrase is silent for the classic message but reported for the protected
    // one. The classic message is also read once without and once with requireIntegrity, so the
    // refusal can only come from that parameter.
    const Case cases[] = {
        {"protected", protectedMessage, "k", false, "Hello", {}},
        {"seed message", seedMessage, "k", false, "Hello   ", {}},
        {"seed message, wrong pass phrase", seedMessage, "K", false, "", {}},
        {"no message", "just words", "k", false, "", {}},
        {"protected, wrong pass phrase", protectedMessage, "K", false, "",
         {{"The message could not be decrypted: the pass phrase is wrong.",
           "Check the pass phrase, or the file that holds it."}}},
        {"protected, changed", text(tampered), "k", false, "",
         {{"The message failed its integrity check: it was changed after it was encrypted.",
           "Its text is not shown. Ask the sender for the message again."}}},
        {"seed message, integrity required", seedMessage, "k", true, "",
         {{"The message has no integrity protection, which this page requires.",
           "Ask the sender to encrypt it again with a current OpenPGP program."}}},
        {"Twofish", text(twofish), "k", false, "",
         {{"The message is encrypted with a cipher this server does not support: Twofish.",
           "Ask the sender to use AES-256, AES-128 or CAST5."}}},
        {"BZip2", text(bzip2Message), "k", false, "",
         {{"The message is compressed with an algorithm this server does not support: BZip2.",
           "Ask the sender to use ZIP or ZLIB compression, or none."}}},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.Tag("kriPGP")
            .Body(c.body)
            .Param("mode", "decryptWithPhrase")
            .Param("passPhrase", c.passPhrase);
        if (c.requireIntegrity) host.Param("requireIntegrity", "yes");
        const Served served = Serve(host);
        // Holds for every case: a failed decryption is no error of the tag, even when it is
        // reported.
        EXPECT_EQ(served.result, code::kOk) << c.name;
        EXPECT_EQ(served.output, c.output) << c.name;
        EXPECT_EQ(host.Errors(), c.errors) << c.name;
    }
}

// Pass-phrase files, each given as the page location "/phrase" that the host maps.
class PgpTagFile : public ::testing::Test {
 protected:
    // Gives the tag no passPhrase, since a given one would keep it from reading the file.
    Served WithFile(const std::string& path, const std::string& mode, const std::string& body) {
        FakeHost host;
        host.Tag("kriPGP")
            .Body(body)
            .Param("mode", mode)
            .Param("fileLocation", "/phrase")
            .PagePath("/phrase", path);
        Served served = Serve(host);
        // Puts the first report in place of the output, so a test can check it there and a failing
        // one prints the cause.
        if (!host.Errors().empty()) served.output = "error: " + host.Errors().at(0).first;
        return served;
    }
    // Writes the same file name each time; a later step of the test can read the phrase again from
    // there.
    Served EncryptWith(const std::string& content) {
        return WithFile(folder_.Write("phrase.txt", content), "encryptWithPhrase", "Hello");
    }

    // Each test has its own, because GoogleTest creates a new fixture object for every test.
    TestFolder folder_;
};

TEST_F(PgpTagFile, LinesJoinedAndTrailingBlanksRemoved) {
    struct Case {
        const char* name;
        std::string content;
        std::string samePhrase;
    };
    // In the mixed case the lines are "ab", "cd", "ef" and an empty one, ended by CR LF, by a lone
    // CR and by LF; "\ref" is a CR followed by "ef". Trailing blanks are removed after joining,
    // while a leading space belongs to the phrase.
    const Case cases[] = {
        {"line break at the end", "secret\r\n", "secret"},
        {"two lines", "abc\ndef", "abcdef"},
        {"mixed line ends", "ab\r\ncd\ref\n\n", "abcdef"},
        {"leading space kept", " abc \t\r\n", " abc"},
        {"empty file", "", ""},
    };
    for (const Case& c : cases) {
        const Served encrypted = EncryptWith(c.content);
        // Stops here on a failure, since the output would then be an error text and decrypting it
        // would tell nothing.
        ASSERT_EQ(encrypted.result, code::kOk) << c.name << ": " << encrypted.output;
        // Encrypts with the file but decrypts with the parameter, which proves what the tag made
        // of the file's content.
        EXPECT_EQ(Decrypt(c.samePhrase, encrypted.output), "Hello   ") << c.name;
    }
    EXPECT_EQ(Decrypt("abc", EncryptWith(" abc").output), "") << "the leading space counts";
}

TEST_F(PgpTagFile, DecryptsWithTheFile) {
    const std::string path = folder_.Write("phrase.txt", "from a file\n");
    // The line end in the file must not become part of the phrase. "Hi" comes back with 6 spaces,
    // 8 characters in all.
    EXPECT_EQ(WithFile(path, "decryptWithPhrase", Encrypt("from a file", "Hi")).output, "Hi      ");
}

TEST_F(PgpTagFile, InaccessibleFiles) {
    std::filesystem::create_directory(folder_.Path("folder"));
    std::vector<std::string> names = {"folder", "missing"};
#if !defined(_WIN32)
    // Opening a pipe that nobody writes to can block for good, so the tag has to refuse it by its
    // kind before it opens it. Windows has no such pipes in its folders.
    ASSERT_TRUE(platform::MakeNamedPipe(folder_.Path("fifo")));
    names.push_back("fifo");
#endif
    for (const std::string& name : names) {
        const Served served = WithFile(folder_.Path(name), "encryptWithPhrase", "Hello");
        EXPECT_EQ(served.result, code::kInvalidParameterValue) << name;
        EXPECT_EQ(served.output, "error: "s + kNotAccessible) << name;
    }
}

// A pass-phrase file of 100 MB on one line is read like any other.
TEST_F(PgpTagFile, HundredMegabyteFile) {
    // 100 << 20 is 104,857,600 bytes. Without a line end, a single ReadLine has to return them
    // all.
    const std::string phrase(100 << 20, 'p');
    const Served encrypted = EncryptWith(phrase);
    ASSERT_EQ(encrypted.result, code::kOk);
    const std::string path = folder_.Path("phrase.txt");
    // Reads the file a second time, so both modes are tried with a phrase of this size.
    EXPECT_EQ(WithFile(path, "decryptWithPhrase", encrypted.output).output, "Hello   ");
}

}  // namespace
}  // namespace kri
