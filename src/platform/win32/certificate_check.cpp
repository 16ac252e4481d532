// Reading a PEM file into a certificate store, and the chain and SSL policy check.
#include "platform/win32/certificate_check.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/file_handle.h"
#include "platform/tls_client.h"
#include "platform/win32/tls_library.h"
#include "platform/win32/wide_text.h"

namespace kri::platform {
namespace {

// A CA file larger than this is no CA file (a full public bundle is a few hundred KiB).
constexpr std::uint64_t kMaxPemBytes = 8 << 20;
constexpr char kBegin[] = "-----BEGIN CERTIFICATE-----";
constexpr char kEnd[] = "-----END CERTIFICATE-----";
// The SSL policy's flag that leaves the name unchecked (SECURITY_FLAG_IGNORE_CERT_CN_INVALID).
constexpr DWORD kIgnoreName = 0x00001000;

bool ReadWholeFile(const char* path, std::string& text) {
    FileHandle file = OpenFile(PathView(std::string_view(path)), FileAccess::kRead,
                               FileCreation::kOpenExisting, FileSharing::kReaders);
    std::uint64_t size = 0;
    bool ok = file.IsValid() && FileSize(file, size) && size <= kMaxPemBytes;
    if (ok) {
        text.resize(static_cast<std::size_t>(size));
        ok = ReadAt(file, 0, text.data(), text.size()) == static_cast<std::ptrdiff_t>(text.size());
    }
    Close(file);
    return ok;
}

// Adds the certificate whose Base64 text is body to store; false when it decodes to none.
bool AddBase64Certificate(const WindowsTlsCalls& w, HCERTSTORE store, const std::string& body) {
    DWORD size = 0;
    const auto length = static_cast<DWORD>(body.size());
    if (!w.CryptStringToBinaryA(body.data(), length, CRYPT_STRING_BASE64, nullptr, &size, nullptr,
                                nullptr)) {
        return false;
    }
    std::string der(size, '\0');
    return w.CryptStringToBinaryA(body.data(), length, CRYPT_STRING_BASE64,
                                  reinterpret_cast<BYTE*>(der.data()), &size, nullptr, nullptr) &&
           w.CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING,
                                              reinterpret_cast<const BYTE*>(der.data()), size,
                                              CERT_STORE_ADD_ALWAYS, nullptr);
}

// The chain of server, built with the server's own certificates and extraRoots as
// places to look for issuers. Null when none can be built.
PCCERT_CHAIN_CONTEXT BuildChain(const WindowsTlsCalls& w, PCCERT_CONTEXT server,
                                HCERTSTORE extraRoots) {
    HCERTSTORE lookIn = w.CertOpenStore(CERT_STORE_PROV_COLLECTION, 0, 0, 0, nullptr);
    if (lookIn == nullptr) {
        return nullptr;
    }
    w.CertAddStoreToCollection(lookIn, server->hCertStore, 0, 0);
    if (extraRoots != nullptr) {
        w.CertAddStoreToCollection(lookIn, extraRoots, 0, 0);
    }
    char serverAuth[] = szOID_PKIX_KP_SERVER_AUTH;
    LPSTR usages[] = {serverAuth};
    CERT_CHAIN_PARA parameters{};
    parameters.cbSize = sizeof parameters;
    parameters.RequestedUsage.dwType = USAGE_MATCH_TYPE_OR;
    parameters.RequestedUsage.Usage.cUsageIdentifier = 1;
    parameters.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
    PCCERT_CHAIN_CONTEXT chain = nullptr;
    if (!w.CertGetCertificateChain(nullptr, server, nullptr, lookIn, &parameters, 0, nullptr,
                                   &chain)) {
        chain = nullptr;
    }
    w.CertCloseStore(lookIn, 0);
    return chain;
}

// The four bytes of a dotted IPv4 text, first byte first. REQUIRES: IsDottedIPv4(text).
void AddressBytes(const char* text, BYTE bytes[4]) {
    for (int i = 0; i < 4; ++i, ++text) {
        int value = 0;
        for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + (*text - '0');
        bytes[i] = static_cast<BYTE>(value);
    }
}

// Whether the certificate's subjectAltName holds the IPv4 address written in text.
bool HasAddress(const WindowsTlsCalls& w, PCCERT_CONTEXT certificate, const char* text) {
    const CERT_INFO* info = certificate->pCertInfo;
    const CERT_EXTENSION* names =
        w.CertFindExtension(szOID_SUBJECT_ALT_NAME2, info->cExtension, info->rgExtension);
    CERT_ALT_NAME_INFO* decoded = nullptr;
    DWORD size = 0;
    if (names == nullptr ||
        !w.CryptDecodeObjectEx(X509_ASN_ENCODING, X509_ALTERNATE_NAME, names->Value.pbData,
                               names->Value.cbData, CRYPT_DECODE_ALLOC_FLAG, nullptr, &decoded,
                               &size)) {
        return false;
    }
    BYTE wanted[4];
    AddressBytes(text, wanted);
    bool found = false;
    for (DWORD i = 0; i < decoded->cAltEntry && !found; ++i) {
        const CERT_ALT_NAME_ENTRY& entry = decoded->rgAltEntry[i];
        found = entry.dwAltNameChoice == CERT_ALT_NAME_IP_ADDRESS && entry.IPAddress.cbData == 4 &&
                std::memcmp(entry.IPAddress.pbData, wanted, 4) == 0;
    }
    LocalFree(decoded);
    return found;
}

// The SSL policy's verdict on chain for serverName: 0 or a CERT_E_... / TRUST_E_... code.
// An address is matched by HasAddress, not by the policy, which not every Windows
// matches against IP entries.
DWORD PolicyError(const WindowsTlsCalls& w, PCCERT_CHAIN_CONTEXT chain, const char* serverName,
                  DWORD flags) {
    std::wstring name;
    const bool address = IsDottedIPv4(serverName);
    if (!address && !ToWide(PathView(std::string_view(serverName)), name)) {
        return static_cast<DWORD>(CERT_E_CN_NO_MATCH);
    }
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
    ssl.cbSize = sizeof ssl;
    ssl.dwAuthType = AUTHTYPE_SERVER;
    ssl.fdwChecks = address ? kIgnoreName : 0;
    ssl.pwszServerName = address ? nullptr : name.data();
    CERT_CHAIN_POLICY_PARA policy{};
    policy.cbSize = sizeof policy;
    policy.dwFlags = flags;
    policy.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS status{};
    status.cbSize = sizeof status;
    if (!w.CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy, &status)) {
        return static_cast<DWORD>(CERT_E_CHAINING);
    }
    if (status.dwError == 0 && address &&
        !HasAddress(w, chain->rgpChain[0]->rgpElement[0]->pCertContext, serverName)) {
        return static_cast<DWORD>(CERT_E_CN_NO_MATCH);
    }
    return status.dwError;
}

// Whether the root the chain ends in is one of extraRoots.
bool EndsInExtraRoot(const WindowsTlsCalls& w, PCCERT_CHAIN_CONTEXT chain, HCERTSTORE extraRoots) {
    if (extraRoots == nullptr) {
        return false;
    }
    const CERT_SIMPLE_CHAIN* simple = chain->rgpChain[0];
    PCCERT_CONTEXT root = simple->rgpElement[simple->cElement - 1]->pCertContext;
    PCCERT_CONTEXT found = w.CertFindCertificateInStore(extraRoots, X509_ASN_ENCODING, 0,
                                                        CERT_FIND_EXISTING, root, nullptr);
    if (found == nullptr) {
        return false;
    }
    w.CertFreeCertificateContext(found);
    return true;
}

const char* PolicyFailure(DWORD error, PCCERT_CONTEXT server) {
    switch (error) {
        case static_cast<DWORD>(CERT_E_EXPIRED): {
            // The policy says "expired" for a certificate whose time has not come yet too.
            FILETIME now;
            GetSystemTimeAsFileTime(&now);
            return CompareFileTime(&now, &server->pCertInfo->NotBefore) < 0
                       ? tls_failure::kNotYetValid
                       : tls_failure::kExpired;
        }
        case static_cast<DWORD>(CERT_E_CN_NO_MATCH):
            return tls_failure::kWrongName;
        case static_cast<DWORD>(CERT_E_UNTRUSTEDROOT):
        case static_cast<DWORD>(CERT_E_CHAINING):
            return tls_failure::kUnknownAuthority;
        default:
            return tls_failure::kBadCertificate;
    }
}

}  // namespace

HCERTSTORE LoadPemCertificates(const WindowsTlsCalls& w, const char* path) {
    std::string text;
    if (path == nullptr || !ReadWholeFile(path, text)) {
        return nullptr;
    }
    HCERTSTORE store = w.CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr);
    if (store == nullptr) {
        return nullptr;
    }
    int added = 0;
    for (std::size_t at = text.find(kBegin); at != std::string::npos; at = text.find(kBegin, at)) {
        const std::size_t body = at + sizeof kBegin - 1;
        const std::size_t end = text.find(kEnd, body);
        if (end == std::string::npos) {
            break;
        }
        added += AddBase64Certificate(w, store, text.substr(body, end - body)) ? 1 : 0;
        at = end;
    }
    if (added == 0) {
        w.CertCloseStore(store, 0);
        return nullptr;
    }
    return store;
}

const char* CheckServerCertificate(const WindowsTlsCalls& w, PCCERT_CONTEXT server,
                                   const char* serverName, HCERTSTORE extraRoots) {
    PCCERT_CHAIN_CONTEXT chain = BuildChain(w, server, extraRoots);
    if (chain == nullptr) {
        return tls_failure::kUnknownAuthority;
    }
    if ((chain->TrustStatus.dwErrorStatus & CERT_TRUST_IS_PARTIAL_CHAIN) != 0 ||
        chain->cChain == 0 || chain->rgpChain[0]->cElement == 0) {
        // No root at all, not even an untrusted one, was found for the server.
        w.CertFreeCertificateChain(chain);
        return tls_failure::kUnknownAuthority;
    }
    DWORD error = PolicyError(w, chain, serverName, 0);
    if (error == static_cast<DWORD>(CERT_E_UNTRUSTEDROOT) &&
        EndsInExtraRoot(w, chain, extraRoots)) {
        // A root of the CA file is trusted as the system's are; the rest of the check
        // (validity, name, usage) still stands.
        error = PolicyError(w, chain, serverName, CERT_CHAIN_POLICY_ALLOW_UNKNOWN_CA_FLAG);
    }
    w.CertFreeCertificateChain(chain);
    return error == 0 ? nullptr : PolicyFailure(error, server);
}

}  // namespace kri::platform
