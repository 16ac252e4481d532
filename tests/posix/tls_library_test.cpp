// The module loads without OpenSSL: libssl.so.3 comes in only when a TLS session starts,
// so a machine without it still loads the module and sends plain mail.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include "host/four_char_code.h"
#include "support/fake_host.h"
#include "support/loaded_module.h"

namespace kri::test {
namespace {

bool TlsLibraryLoaded() {
    void* library = dlopen("libssl.so.3", RTLD_NOW | RTLD_NOLOAD);
    if (library != nullptr) dlclose(library);
    return library != nullptr;
}

TEST(TlsLibrary, LoadingTheModuleLoadsNoTlsLibrary) {
    ASSERT_FALSE(TlsLibraryLoaded()) << "the test program itself must not bring libssl";
    const LoadedModule module;
    FakeHost host;
    KRIRequest request = host.Request(code::kInitialize);
    EXPECT_EQ(module(request), code::kOk);
    EXPECT_FALSE(TlsLibraryLoaded());
}

}  // namespace
}  // namespace kri::test
