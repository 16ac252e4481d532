/*
 * Loads the system's libssl through the shared entry point, then checks that the direct loader
 * refuses files that are absent or lack the SSL calls.
 */
#include "platform/posix/openssl_calls.h"

#include <gtest/gtest.h>

namespace kri::platform {
namespace {

TEST(OpenSslCallsTest, LoadsEveryCallFromTheSystemLibrary) {
    const OpenSslCalls* calls = LoadOpenSsl();
    ASSERT_NE(calls, nullptr) << "libssl.so.3 is part of the build machine";
    EXPECT_EQ(LoadOpenSsl(), calls) << "loaded once";
    EXPECT_NE(calls->SSL_new, nullptr);
    EXPECT_NE(calls->ERR_peek_last_error, nullptr);
}

TEST(OpenSslCallsTest, RefusesALibraryThatIsMissingOrNotLibssl) {
    struct Row {
        const char* name;
        const char* file;
    };
    // The first row fails in dlopen; the other two can open, but fail at the first lookup,
    // TLS_client_method.
    const Row rows[] = {
        {"missing", "libssl.so.0-quillet-missing"},
        {"libcrypto alone: no SSL calls", "libcrypto.so.3"},
        {"another library", "libm.so.6"},
    };
    for (const Row& row : rows) {
        OpenSslCalls calls{};
        EXPECT_FALSE(LoadOpenSslFrom(row.file, calls)) << row.name;
    }
}

}  // namespace
}  // namespace kri::platform
