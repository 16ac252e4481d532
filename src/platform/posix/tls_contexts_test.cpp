/*
 * Checks which acquisitions get the same SSL_CTX and which get a new one, by comparing pointers.
 * Each acquisition sits in an object that keeps its reference until the test ends. Times are
 * passed in, not waited for: a test picks a start in the future and works with offsets from it.
 * The cache is shared by the whole process, so that start has to lie beyond what earlier sessions
 * left there.
 */
#include "platform/posix/tls_contexts.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/test_folder.h"

namespace kri::platform {
namespace {

// A context acquired for a test, released when it ends.
class Held {
 public:
    // The call stands in the body because failure_ is declared after context_: made from the
    // initializer list, its text would be overwritten by failure_'s nullptr default.
    Held(const TlsOptions& options, std::int64_t nowMs) : ssl_(*LoadOpenSsl()) {
        context_ = AcquireTlsContextAt(ssl_, options, nowMs, failure_);
    }
    ~Held() {
        if (context_ != nullptr) ssl_.SSL_CTX_free(context_);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    SSL_CTX* context() const { return context_; }
    const char* failure() const { return failure_ != nullptr ? failure_ : ""; }

 private:
    const OpenSslCalls& ssl_;
    SSL_CTX* context_ = nullptr;
    const char* failure_ = nullptr;
};

TlsOptions Options(bool verify, const char* caFile) {
    TlsOptions options;
    options.serverName = "localhost";
    options.serverAddress = 0x7F000001;
    options.verifyCertificate = verify;
    options.caFile = caFile;
    return options;
}

class TlsContextsTest : public ::testing::Test {
 protected:
    // A fatal failure here skips the test body, where Held dereferences the result of
    // LoadOpenSsl().
    void SetUp() override { ASSERT_NE(LoadOpenSsl(), nullptr); }
};

// Times well after any context that other sessions of the process made.
std::int64_t Later(int lifetimes) {
    return MonotonicMilliseconds() + lifetimes * kTlsContextLifetimeMs;
}

TEST_F(TlsContextsTest, SessionsOfTheSameSettingsShareOneContextForItsLifetime) {
    const std::int64_t start = Later(2);
    const Held first(Options(true, nullptr), start);
    ASSERT_NE(first.context(), nullptr) << first.failure();
    const Held again(Options(true, ""), start + kTlsContextLifetimeMs - 1);
    EXPECT_EQ(again.context(), first.context()) << "no CA file and an empty one are the same";
    const Held unchecked(Options(false, nullptr), start);
    EXPECT_NE(unchecked.context(), first.context());
    // At 600,000 ms the context is too old, though at 599,999 it was still shared. first keeps its
    // reference, so the new context cannot land at the same address.
    const Held renewed(Options(true, nullptr), start + kTlsContextLifetimeMs);
    ASSERT_NE(renewed.context(), nullptr);
    EXPECT_NE(renewed.context(), first.context()) << "an old context serves no new session";
    const Held afterRenewal(Options(true, nullptr), start + kTlsContextLifetimeMs + 1);
    EXPECT_EQ(afterRenewal.context(), renewed.context());
}

TEST_F(TlsContextsTest, AnUnreadableCAFileIsNotRemembered) {
    const TestFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::string path = folder.Path("relay-ca.pem");
    const std::int64_t now = Later(1);
    const Held missing(Options(true, path.c_str()), now);
    EXPECT_EQ(missing.context(), nullptr);
    EXPECT_STREQ(missing.failure(), tls_failure::kCAFileUnreadable);

    // The same file, now holding a certificate.
    const std::string made =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout " +
        folder.Path("key.pem") + " -out " + path + " -days 1 -subj /CN=relay-ca 2>/dev/null";
    ASSERT_EQ(std::system(made.c_str()), 0);
    // One millisecond later is well within the lifetime, so a remembered failure would still come
    // back here.
    const Held present(Options(true, path.c_str()), now + 1);
    EXPECT_NE(present.context(), nullptr) << present.failure();
    const Held plain(Options(true, nullptr), now + 1);
    EXPECT_NE(plain.context(), present.context()) << "a CA file has a context of its own";
}

}  // namespace
}  // namespace kri::platform
