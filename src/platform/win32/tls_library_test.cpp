/*
 * Checks that the first LoadWindowsTls call brings both DLLs into the process and that a second
 * call returns the same table.
 */
#include "platform/win32/tls_library.h"

#include <gtest/gtest.h>

namespace kri::platform {
namespace {

TEST(WindowsTlsLibraryTest, LoadsTheSystemDllsAtFirstUseOnly) {
    // Holds only in a process where nothing has called LoadWindowsTls before, since the DLLs stay
    // loaded.
    ASSERT_EQ(GetModuleHandleW(L"secur32.dll"), nullptr) << "nothing imports it";
    ASSERT_EQ(GetModuleHandleW(L"crypt32.dll"), nullptr) << "nothing imports it";
    const WindowsTlsCalls* calls = LoadWindowsTls();
    ASSERT_NE(calls, nullptr);
    EXPECT_EQ(LoadWindowsTls(), calls) << "loaded once";
    EXPECT_NE(calls->sspi->InitializeSecurityContextW, nullptr);
    EXPECT_NE(calls->CertVerifyCertificateChainPolicy, nullptr);
    EXPECT_NE(GetModuleHandleW(L"secur32.dll"), nullptr);
    EXPECT_NE(GetModuleHandleW(L"crypt32.dll"), nullptr);
}

}  // namespace
}  // namespace kri::platform
