// Loading secur32.dll and crypt32.dll by their full paths in the system folder, so no
// DLL of the same name in the server's own folder or the current one is taken instead.
#include "platform/win32/tls_library.h"

#include <mutex>
#include <string>

namespace kri::platform {
namespace {

HMODULE LoadSystemDll(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return nullptr;
    }
    const std::wstring path = std::wstring(folder, length) + L"\\" + name;
    return LoadLibraryW(path.c_str());
}

// Sets slot to the DLL's function called name; false when it has none.
template <typename Function>
bool Find(HMODULE dll, const char* name, Function& slot) {
    slot = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
    return slot != nullptr;
}

bool Load(WindowsTlsCalls& c) {
    HMODULE secur32 = LoadSystemDll(L"secur32.dll");
    HMODULE crypt32 = LoadSystemDll(L"crypt32.dll");
    INIT_SECURITY_INTERFACE_W initialize = nullptr;
    if (secur32 == nullptr || crypt32 == nullptr ||
        !Find(secur32, "InitSecurityInterfaceW", initialize) ||
        (c.sspi = initialize()) == nullptr || c.sspi->EncryptMessage == nullptr ||
        c.sspi->DecryptMessage == nullptr) {
        return false;
    }
    return Find(crypt32, "CertOpenStore", c.CertOpenStore) &&
           Find(crypt32, "CertCloseStore", c.CertCloseStore) &&
           Find(crypt32, "CertAddStoreToCollection", c.CertAddStoreToCollection) &&
           Find(crypt32, "CertAddEncodedCertificateToStore", c.CertAddEncodedCertificateToStore) &&
           Find(crypt32, "CertFindCertificateInStore", c.CertFindCertificateInStore) &&
           Find(crypt32, "CertFreeCertificateContext", c.CertFreeCertificateContext) &&
           Find(crypt32, "CertGetCertificateChain", c.CertGetCertificateChain) &&
           Find(crypt32, "CertFreeCertificateChain", c.CertFreeCertificateChain) &&
           Find(crypt32, "CertVerifyCertificateChainPolicy", c.CertVerifyCertificateChainPolicy) &&
           Find(crypt32, "CertFindExtension", c.CertFindExtension) &&
           Find(crypt32, "CryptDecodeObjectEx", c.CryptDecodeObjectEx) &&
           Find(crypt32, "CryptStringToBinaryA", c.CryptStringToBinaryA);
}

}  // namespace

const WindowsTlsCalls* LoadWindowsTls() {
    static std::once_flag once;
    static WindowsTlsCalls calls{};
    static bool loaded = false;
    std::call_once(once, [] { loaded = Load(calls); });
    return loaded ? &calls : nullptr;
}

}  // namespace kri::platform
