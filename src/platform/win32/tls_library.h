// WindowsTlsCalls: Schannel's SSPI table (secur32.dll) and the certificate calls of
// crypt32.dll, loaded from the system folder when the first TLS session starts. The
// module does not import either DLL, so loading it pulls in nothing it may never use
// (Wine's secur32 starts Winsock as it loads, for one), and its import table stays
// KERNEL32, ADVAPI32, WS2_32 and msvcrt. The DLLs stay loaded for the rest of the
// process, so no session ever outlives the code it calls.
//
// Thread rules: LoadWindowsTls may be called from any thread; the first call loads,
// the others wait for it and share its outcome. The calls themselves are the
// system's, safe to make from many threads on different objects.
#pragma once

#define SECURITY_WIN32
#include <windows.h>
#include <wincrypt.h>
#include <security.h>

namespace kri::platform {

struct WindowsTlsCalls {
    const SecurityFunctionTableW* sspi;
    decltype(&::CertOpenStore) CertOpenStore;
    decltype(&::CertCloseStore) CertCloseStore;
    decltype(&::CertAddStoreToCollection) CertAddStoreToCollection;
    decltype(&::CertAddEncodedCertificateToStore) CertAddEncodedCertificateToStore;
    decltype(&::CertFindCertificateInStore) CertFindCertificateInStore;
    decltype(&::CertFreeCertificateContext) CertFreeCertificateContext;
    decltype(&::CertGetCertificateChain) CertGetCertificateChain;
    decltype(&::CertFreeCertificateChain) CertFreeCertificateChain;
    decltype(&::CertVerifyCertificateChainPolicy) CertVerifyCertificateChainPolicy;
    decltype(&::CertFindExtension) CertFindExtension;
    decltype(&::CryptDecodeObjectEx) CryptDecodeObjectEx;
    decltype(&::CryptStringToBinaryA) CryptStringToBinaryA;
};

// The calls, loaded by the first caller; null when a DLL or one of its calls is missing
// (then every later call answers null too).
const WindowsTlsCalls* LoadWindowsTls();

}  // namespace kri::platform
