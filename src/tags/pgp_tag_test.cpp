#include "tags/pgp_tag.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "host/four_char_code.h"
#include "platform/system_random.h"
#include "platform/test_folder.h"
#include "support/fake_host.h"

namespace kri {
namespace {

using namespace std::string_literals;
using platform::TestFolder;
using test::FakeHost;

constexpr char kInvalidMode[] = "The value &quot;sideways&quot; is an invalid mode value.";
constexpr char kNotAccessible[] = "The specified file location is not accessible.";

struct Served {
    std::uint32_t result;
    std::string output;
};

Served Serve(FakeHost& host) {
    KRIRequest request = host.Request(code::kTag);
    KRIString output;
    const std::uint32_t result = PgpTag(request, output);
    return {result, std::string(output.CStr(), output.Length())};
}

// The output of one kriPGP tag with these parameters around body.
Served Pgp(const FakeHost::Pairs& params, const std::string& body) {
    FakeHost host;
    host.Tag("kriPGP").Body(body);
    for (const auto& [name, value] : params) host.Param(name, value);
    return Serve(host);
}

std::string Encrypt(const std::string& passPhrase, const std::string& body) {
    return Pgp({{"passPhrase", passPhrase}}, body).output;
}

std::string Decrypt(const std::string& passPhrase, const std::string& body) {
    return Pgp({{"mode", "decryptWithPhrase"}, {"passPhrase", passPhrase}}, body).output;
}

TEST(PgpTag, EncryptsToAnArmoredMessageWithoutVersion) {
    const std::string armored = Encrypt("secret", "Hello");
    EXPECT_EQ(armored.rfind("-----BEGIN PGP MESSAGE-----\r\n\r\n", 0), 0u) << armored;
    EXPECT_TRUE(armored.ends_with("\r\n-----END PGP MESSAGE-----\r\n")) << armored;
    EXPECT_EQ(armored.find("Version"), std::string::npos);
    EXPECT_EQ(Decrypt("secret", armored), "Hello   ");
}

TEST(PgpTag, Modes) {
    const std::string armored = Encrypt("k", "  \r\n\tsome text\t \r\n");
    struct Case {
        const char* name;
        FakeHost::Pairs params;
        std::string body;
        std::uint32_t result;
        std::string output;
    };
    const Case cases[] = {
        {"decrypt in capitals", {{"mode", "DECRYPTWITHPHRASE"}, {"passPhrase", "k"}}, armored, 0, "some text       "},
        {"body trimmed before decrypting", {{"mode", "decryptwithphrase"}, {"passPhrase", "k"}},
         "\r\n  " + armored + "\t\r\n", 0, "some text       "},
        {"wrong pass phrase", {{"mode", "decryptWithPhrase"}, {"passPhrase", "K"}}, armored, 0, ""},
        {"not a message", {{"mode", "decryptWithPhrase"}, {"passPhrase", "k"}}, "plain words", 0, ""},
        {"white space body, encrypt", {{"passPhrase", "k"}}, " \t\r\n ", 0, ""},
        {"white space body, decrypt", {{"mode", "decryptWithPhrase"}, {"passPhrase", "k"}}, "\r\n", 0, ""},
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
    EXPECT_EQ(Decrypt("a\0b"s, Encrypt("a\0b"s, "y")), "y       ");
    EXPECT_EQ(Decrypt("a", Encrypt("a\0b"s, "y")), "");
}

// An empty passPhrase is a pass phrase: fileLocation is not even looked at.
TEST(PgpTag, EmptyPassPhraseDoesNotReadTheFile) {
    FakeHost host;
    host.Tag("kriPGP").Body("text").Param("passPhrase", "").Param("fileLocation", "/secret.txt");
    EXPECT_EQ(Serve(host).result, code::kOk);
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
    const Case cases[] = {
        {"no parameters", {}, code::kMissingRequiredParameter,
         "An &lt;kriPGP&gt; tag was found but it is missing its &quot;fileLocation&quot; parameter.",
         "Check the &lt;kriPGP&gt; tag to see if the &quot;fileLocation&quot; parameter is missing or "
         "misspelled."},
        {"invalid mode", {{"mode", "sideways"}, {"passPhrase", "k"}}, code::kInvalidMode, kInvalidMode,
         "Please provide a valid mode value."},
        {"empty mode", {{"mode", ""}, {"passPhrase", "k"}}, code::kInvalidMode,
         "The value &quot;&quot; is an invalid mode value.", "Please provide a valid mode value."},
        {"mode with markup", {{"mode", "<script>alert('x')</script>\"&amp;"}, {"passPhrase", "k"}}, code::kInvalidMode,
         "The value &quot;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&quot;&amp;amp;&quot; is an invalid mode value.",
         "Please provide a valid mode value."},
        {"location the host cannot map", {{"fileLocation", "/nowhere.txt"}}, code::kInvalidParameterValue,
         kNotAccessible, "Double check the file location."},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.Tag("kriPGP").Body("body");
        for (const auto& [name, value] : c.params) host.Param(name, value);
        const Served served = Serve(host);
        EXPECT_EQ(served.result, c.result) << c.name;
        EXPECT_EQ(served.output, "") << c.name;
        EXPECT_EQ(host.Errors(), (FakeHost::Pairs{{c.message, c.explanation}})) << c.name;
    }
}

// Without the system's random source there is no safe salt or prefix: nothing is
// written, and the page owner is told why.
TEST(PgpTag, FailingRandomSourceEncryptsNothing) {
    class FailingSource final : public platform::RandomSource {
     public:
        bool Fill(void*, std::size_t) const override { return false; }
    } failing;
    platform::InstallRandomSource(&failing);
    FakeHost host;
    host.Tag("kriPGP").Body("Hello").Param("passPhrase", "k");
    const Served served = Serve(host);
    platform::InstallRandomSource(nullptr);
    EXPECT_EQ(served.result, code::kUnknownError);
    EXPECT_EQ(served.output, "");
    EXPECT_EQ(host.Errors(), (FakeHost::Pairs{{"The text could not be encrypted: the server's random source failed.",
                                               "Try the page again later; the server's operating system may need attention."}}));
}

TEST(PgpTag, SuppressedErrorsHandBackTheBody) {
    for (const char* yes : {"yes", "Yes", "YES"}) {
        FakeHost host;
        host.Tag("kriPGP").Body("\r\n  the body \t\r\n").Param("mode", "sideways").Param("suppressErrorMessages", yes);
        const Served served = Serve(host);
        EXPECT_EQ(served.result, code::kOk) << yes;
        EXPECT_EQ(served.output, "the body") << yes;
        EXPECT_EQ(host.Errors().size(), 1u) << yes;
        EXPECT_EQ(host.Errors().at(0).first, kInvalidMode) << yes;
    }
    FakeHost host;
    host.Tag("kriPGP").Body("b").Param("mode", "sideways").Param("suppressErrorMessages", "true");
    EXPECT_EQ(Serve(host).result, code::kInvalidMode);
}

// Pass-phrase files, each given as the page location "/phrase" that the host maps.
class PgpTagFile : public ::testing::Test {
 protected:
    Served WithFile(const std::string& path, const std::string& mode, const std::string& body) {
        FakeHost host;
        host.Tag("kriPGP").Body(body).Param("mode", mode).Param("fileLocation", "/phrase").PagePath("/phrase", path);
        Served served = Serve(host);
        if (!host.Errors().empty()) served.output = "error: " + host.Errors().at(0).first;
        return served;
    }
    Served EncryptWith(const std::string& content) {
        return WithFile(folder_.Write("phrase.txt", content), "encryptWithPhrase", "Hello");
    }

    TestFolder folder_;
};

TEST_F(PgpTagFile, LinesJoinedAndTrailingBlanksRemoved) {
    struct Case {
        const char* name;
        std::string content;
        std::string samePhrase;
    };
    const Case cases[] = {
        {"line break at the end", "secret\r\n", "secret"},
        {"two lines", "abc\ndef", "abcdef"},
        {"mixed line ends", "ab\r\ncd\ref\n\n", "abcdef"},
        {"leading space kept", " abc \t\r\n", " abc"},
        {"empty file", "", ""},
    };
    for (const Case& c : cases) {
        const Served encrypted = EncryptWith(c.content);
        ASSERT_EQ(encrypted.result, code::kOk) << c.name << ": " << encrypted.output;
        EXPECT_EQ(Decrypt(c.samePhrase, encrypted.output), "Hello   ") << c.name;
    }
    EXPECT_EQ(Decrypt("abc", EncryptWith(" abc").output), "") << "the leading space counts";
}

TEST_F(PgpTagFile, DecryptsWithTheFile) {
    const std::string path = folder_.Write("phrase.txt", "from a file\n");
    EXPECT_EQ(WithFile(path, "decryptWithPhrase", Encrypt("from a file", "Hi")).output, "Hi      ");
}

TEST_F(PgpTagFile, InaccessibleFiles) {
    std::filesystem::create_directory(folder_.Path("folder"));
    std::vector<std::string> names = {"folder", "missing"};
#if !defined(_WIN32)
    ASSERT_EQ(::mkfifo(folder_.Path("fifo").c_str(), 0600), 0);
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
    const std::string phrase(100 << 20, 'p');
    const Served encrypted = EncryptWith(phrase);
    ASSERT_EQ(encrypted.result, code::kOk);
    const std::string path = folder_.Path("phrase.txt");
    EXPECT_EQ(WithFile(path, "decryptWithPhrase", encrypted.output).output, "Hello   ");
}

}  // namespace
}  // namespace kri
