// TLS sessions over Schannel (SSPI, part of Windows): InitializeSecurityContextW for the
// handshake and the close, EncryptMessage and DecryptMessage for records, with buffers
// of the session's own in place of a socket. Schannel's certificate check is turned
// off (manual validation) so that CheckServerCertificate can trust an extra CA file.
// TLS 1.2 is the only version asked for: the SCHANNEL_CRED credentials that every
// Windows from 7 on takes do not offer TLS 1.3.
// The SSPI headers that tls_library.h includes come before schannel.h, which needs them.
#include "platform/win32/tls_library.h"

#include <schannel.h>

#include <algorithm>
#include <new>
#include <string>
#include <string_view>

#include "platform/tls_client.h"
#include "platform/win32/certificate_check.h"
#include "platform/win32/wide_text.h"

namespace kri::platform {
namespace {

constexpr ULONG kRequest = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT |
                           ISC_REQ_CONFIDENTIALITY | ISC_REQ_EXTENDED_ERROR |
                           ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM |
                           ISC_REQ_MANUAL_CRED_VALIDATION;

// TLS record layout (RFC 8446 5.1): type, version (major 3), 16-bit length.
constexpr unsigned char kRecordAlert = 0x15;
constexpr unsigned char kRecordHandshake = 0x16;
constexpr unsigned char kVersionMajor = 0x03;
constexpr std::size_t kRecordHeader = 5;
constexpr std::size_t kLongestRecord = 16384 + 2048;  // the largest TLS 1.2 ciphertext
constexpr unsigned char kAlertFatal = 2;
constexpr unsigned char kAlertProtocolVersion = 70;
// A ServerHello (RFC 5246 7.4.1.3): message type 2 after the 4-byte handshake header,
// then the version the server chose; TLS 1.3 also writes 1.2 there.
constexpr unsigned char kServerHello = 2;
constexpr std::size_t kServerHelloVersion = kRecordHeader + 4;
constexpr int kTls12 = 0x0303;

}  // namespace

struct TlsClient::Engine {
    explicit Engine(const WindowsTlsCalls& calls) : os(calls) {}
    ~Engine() {
        if (haveContext) os.sspi->DeleteSecurityContext(&context);
        if (haveCredentials) os.sspi->FreeCredentialsHandle(&credentials);
        if (extraRoots != nullptr) os.CertCloseStore(extraRoots, 0);
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const WindowsTlsCalls& os;

    CredHandle credentials{};
    CtxtHandle context{};
    bool haveCredentials = false;
    bool haveContext = false;
    bool verify = true;
    bool heardFromServer = false;
    bool handshakeDone = false;
    bool closeQueued = false;
    bool endOfInput = false;
    bool peerClosed = false;
    bool certificateAsked = false;
    HCERTSTORE extraRoots = nullptr;
    std::string serverName;  // for the certificate check
    std::wstring sniName;    // sent to the server; empty for an address
    SecPkgContext_StreamSizes sizes{};
    std::string incoming;   // received, not yet taken by Schannel
    std::string outgoing;   // for the peer
    std::string plaintext;  // decrypted, not yet read
};

namespace {

// Appends what Schannel allocated in token to out and frees it.
void TakeToken(const WindowsTlsCalls& os, SecBuffer& token, std::string& out) {
    if (token.pvBuffer != nullptr) {
        out.append(static_cast<const char*>(token.pvBuffer), token.cbBuffer);
        os.sspi->FreeContextBuffer(token.pvBuffer);
        token.pvBuffer = nullptr;
    }
}

// Keeps only the bytes Schannel left over (a SECBUFFER_EXTRA among buffers) in incoming.
void KeepExtra(const SecBuffer* buffers, int count, std::string& incoming) {
    for (int i = 0; i < count; ++i) {
        if (buffers[i].BufferType == SECBUFFER_EXTRA && buffers[i].cbBuffer <= incoming.size()) {
            incoming.erase(0, incoming.size() - buffers[i].cbBuffer);
            return;
        }
    }
    incoming.clear();
}

// The failure that the server's first bytes show before Schannel sees them: not TLS at
// all, a record longer than TLS allows, or an alert that refuses the handshake. Null
// when they look like a TLS handshake (or too few bytes have come to tell).
const char* FirstAnswerFailure(const std::string& bytes) {
    const auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.empty()) {
        return nullptr;
    }
    if ((at(0) != kRecordHandshake && at(0) != kRecordAlert) ||
        (bytes.size() > 1 && at(1) != kVersionMajor)) {
        return tls_failure::kNotTls;
    }
    if (bytes.size() >= kRecordHeader &&
        static_cast<std::size_t>((at(3) << 8) | at(4)) > kLongestRecord) {
        return tls_failure::kNotTls;
    }
    if (at(0) == kRecordAlert && bytes.size() >= kRecordHeader + 2) {
        const bool oldProtocol = at(5) == kAlertFatal && at(6) == kAlertProtocolVersion;
        return oldProtocol ? tls_failure::kOldProtocol : tls_failure::kHandshakeFailed;
    }
    if (at(0) == kRecordHandshake && bytes.size() >= kServerHelloVersion + 2 &&
        at(kRecordHeader) == kServerHello &&
        ((at(kServerHelloVersion) << 8) | at(kServerHelloVersion + 1)) < kTls12) {
        return tls_failure::kOldProtocol;
    }
    return nullptr;
}

const char* HandshakeFailure(SECURITY_STATUS status) {
    switch (status) {
        case SEC_E_UNSUPPORTED_FUNCTION:
        case SEC_E_ALGORITHM_MISMATCH:
            return tls_failure::kOldProtocol;
        default:
            return tls_failure::kHandshakeFailed;
    }
}

bool AcquireCredentials(TlsClient::Engine& e) {
    SCHANNEL_CRED settings{};
    settings.dwVersion = SCHANNEL_CRED_VERSION;
    settings.grbitEnabledProtocols = SP_PROT_TLS1_2_CLIENT;
    settings.dwFlags =
        SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS | SCH_USE_STRONG_CRYPTO;
    TimeStamp expiry;
    wchar_t package[] = UNISP_NAME_W;
    e.haveCredentials = e.os.sspi->AcquireCredentialsHandleW(nullptr, package, SECPKG_CRED_OUTBOUND,
                                                             nullptr, &settings, nullptr, nullptr,
                                                             &e.credentials, &expiry) == SEC_E_OK;
    return e.haveCredentials;
}

// One call of InitializeSecurityContextW with the bytes received so far (none for the
// first), whatever it answers for the peer queued.
SECURITY_STATUS InitializeStep(TlsClient::Engine& e) {
    SecBuffer in[2] = {
        {static_cast<unsigned long>(e.incoming.size()), SECBUFFER_TOKEN, e.incoming.data()},
        {0, SECBUFFER_EMPTY, nullptr},
    };
    SecBufferDesc inDesc{SECBUFFER_VERSION, 2, in};
    SecBuffer out[2] = {{0, SECBUFFER_TOKEN, nullptr}, {0, SECBUFFER_ALERT, nullptr}};
    SecBufferDesc outDesc{SECBUFFER_VERSION, 2, out};
    ULONG attributes = 0;
    TimeStamp expiry;
    wchar_t* target = e.sniName.empty() ? nullptr : e.sniName.data();
    const SECURITY_STATUS status = e.os.sspi->InitializeSecurityContextW(
        &e.credentials, e.haveContext ? &e.context : nullptr, target, kRequest, 0, 0,
        e.haveContext ? &inDesc : nullptr, 0, &e.context, &outDesc, &attributes, &expiry);
    if (!e.haveContext && (status == SEC_I_CONTINUE_NEEDED || status == SEC_E_OK)) {
        e.haveContext = true;
    }
    TakeToken(e.os, out[0], e.outgoing);
    TakeToken(e.os, out[1], e.outgoing);
    if (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED) {
        KeepExtra(in, 2, e.incoming);
    }
    return status;
}

// The check of the server's certificate once the handshake is through; null when good.
const char* CheckServer(TlsClient::Engine& e) {
    if (!e.verify) {
        return nullptr;
    }
    PCCERT_CONTEXT server = nullptr;
    if (e.os.sspi->QueryContextAttributesW(&e.context, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &server) !=
            SEC_E_OK ||
        server == nullptr) {
        return tls_failure::kBadCertificate;
    }
    const char* failure = CheckServerCertificate(e.os, server, e.serverName.c_str(), e.extraRoots);
    e.os.CertFreeCertificateContext(server);
    return failure;
}

}  // namespace

TlsClient::~TlsClient() { delete engine_; }

const char* TlsClient::StartEngine(const TlsOptions& options) {
    const WindowsTlsCalls* calls = LoadWindowsTls();
    if (calls == nullptr || (engine_ = new (std::nothrow) Engine(*calls)) == nullptr) {
        return tls_failure::kUnavailable;
    }
    Engine& e = *engine_;
    e.verify = options.verifyCertificate;
    if (options.serverName != nullptr) {
        e.serverName = options.serverName;
    }
    if (!e.serverName.empty() && !IsDottedIPv4(options.serverName) &&
        !ToWide(PathView(std::string_view(options.serverName)), e.sniName)) {
        return tls_failure::kHandshakeFailed;
    }
    if (e.verify && options.caFile != nullptr && options.caFile[0] != '\0' &&
        (e.extraRoots = LoadPemCertificates(e.os, options.caFile)) == nullptr) {
        return tls_failure::kCAFileUnreadable;
    }
    if (!AcquireCredentials(e)) {
        return tls_failure::kUnavailable;
    }
    return InitializeStep(e) == SEC_I_CONTINUE_NEEDED ? nullptr : tls_failure::kHandshakeFailed;
}

TlsStatus TlsClient::Handshake() {
    if (failure_[0] != '\0' || engine_ == nullptr) {
        return Fail(tls_failure::kHandshakeFailed);
    }
    Engine& e = *engine_;
    while (!e.handshakeDone) {
        if (!e.heardFromServer) {
            if (const char* failure = FirstAnswerFailure(e.incoming)) {
                return Fail(failure);
            }
            e.heardFromServer = e.incoming.size() >= kRecordHeader;
        }
        if (e.incoming.empty() || !e.heardFromServer) {
            return e.endOfInput ? Fail(tls_failure::kClosedInHandshake) : TlsStatus::kWantInput;
        }
        const SECURITY_STATUS status = InitializeStep(e);
        if (status == SEC_E_INCOMPLETE_MESSAGE) {
            return e.endOfInput ? Fail(tls_failure::kClosedInHandshake) : TlsStatus::kWantInput;
        }
        if (status == SEC_E_OK) {
            if (const char* failure = CheckServer(e)) {
                return Fail(failure);
            }
            if (e.os.sspi->QueryContextAttributesW(&e.context, SECPKG_ATTR_STREAM_SIZES,
                                                   &e.sizes) != SEC_E_OK ||
                e.sizes.cbMaximumMessage == 0) {
                return Fail(tls_failure::kHandshakeFailed);
            }
            e.handshakeDone = true;
        } else if (status == SEC_I_INCOMPLETE_CREDENTIALS) {
            // The server asks for a client certificate, which the session has none of:
            // the same bytes go in again once, and Schannel answers without one.
            if (e.certificateAsked) {
                return Fail(tls_failure::kHandshakeFailed);
            }
            e.certificateAsked = true;
        } else if (status != SEC_I_CONTINUE_NEEDED) {
            return Fail(HandshakeFailure(status));
        } else if (e.incoming.empty()) {
            return e.endOfInput ? Fail(tls_failure::kClosedInHandshake) : TlsStatus::kWantInput;
        }
    }
    return TlsStatus::kDone;
}

bool TlsClient::PutIncoming(const void* data, std::size_t size) {
    if (failure_[0] != '\0' || engine_ == nullptr || engine_->endOfInput) {
        return false;
    }
    engine_->incoming.append(static_cast<const char*>(data), size);
    return true;
}

void TlsClient::PutEndOfInput() {
    if (engine_ != nullptr) {
        engine_->endOfInput = true;
    }
}

std::size_t TlsClient::OutgoingSize() const {
    return engine_ != nullptr ? engine_->outgoing.size() : 0;
}

std::size_t TlsClient::TakeOutgoing(void* buffer, std::size_t size) {
    if (engine_ == nullptr) {
        return 0;
    }
    const std::size_t taken = std::min(size, engine_->outgoing.size());
    engine_->outgoing.copy(static_cast<char*>(buffer), taken);
    engine_->outgoing.erase(0, taken);
    return taken;
}

bool TlsClient::Encrypt(const void* data, std::size_t size) {
    if (failure_[0] != '\0' || engine_ == nullptr || !engine_->handshakeDone ||
        engine_->closeQueued) {
        return false;
    }
    Engine& e = *engine_;
    const auto* next = static_cast<const char*>(data);
    std::string record;
    while (size > 0) {
        const std::size_t piece = std::min<std::size_t>(size, e.sizes.cbMaximumMessage);
        record.assign(e.sizes.cbHeader, '\0');
        record.append(next, piece);
        record.append(e.sizes.cbTrailer, '\0');
        SecBuffer buffers[4] = {
            {e.sizes.cbHeader, SECBUFFER_STREAM_HEADER, record.data()},
            {static_cast<unsigned long>(piece), SECBUFFER_DATA, record.data() + e.sizes.cbHeader},
            {e.sizes.cbTrailer, SECBUFFER_STREAM_TRAILER, record.data() + e.sizes.cbHeader + piece},
            {0, SECBUFFER_EMPTY, nullptr},
        };
        SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
        if (e.os.sspi->EncryptMessage(&e.context, 0, &desc, 0) != SEC_E_OK) {
            Fail(tls_failure::kBrokenConnection);
            return false;
        }
        e.outgoing.append(record.data(),
                          buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer);
        next += piece;
        size -= piece;
    }
    return true;
}

TlsStatus TlsClient::DecryptRecords(void* buffer, std::size_t size, std::size_t& got) {
    Engine& e = *engine_;
    while (e.plaintext.empty()) {
        if (e.peerClosed) {
            return TlsStatus::kClosed;
        }
        if (e.incoming.empty()) {
            return e.endOfInput ? Fail(tls_failure::kTruncated) : TlsStatus::kWantInput;
        }
        SecBuffer buffers[4] = {
            {static_cast<unsigned long>(e.incoming.size()), SECBUFFER_DATA, e.incoming.data()},
            {0, SECBUFFER_EMPTY, nullptr},
            {0, SECBUFFER_EMPTY, nullptr},
            {0, SECBUFFER_EMPTY, nullptr},
        };
        SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
        const bool alertRecord = static_cast<unsigned char>(e.incoming[0]) == kRecordAlert;
        const SECURITY_STATUS status = e.os.sspi->DecryptMessage(&e.context, &desc, 0, nullptr);
        if (status == SEC_E_INCOMPLETE_MESSAGE) {
            return e.endOfInput ? Fail(tls_failure::kTruncated) : TlsStatus::kWantInput;
        }
        if (status == SEC_I_CONTEXT_EXPIRED) {
            e.peerClosed = true;
            continue;
        }
        if (status != SEC_E_OK && status != SEC_I_RENEGOTIATE) {
            return Fail(tls_failure::kBrokenConnection);
        }
        // The plaintext lies inside incoming, decrypted in place: copy it out before
        // the leftover bytes are moved to the front.
        for (const SecBuffer& b : buffers) {
            if (b.BufferType == SECBUFFER_DATA && b.pvBuffer != nullptr) {
                e.plaintext.append(static_cast<const char*>(b.pvBuffer), b.cbBuffer);
            }
        }
        KeepExtra(buffers, 4, e.incoming);
        if (status == SEC_E_OK && alertRecord && e.plaintext.empty()) {
            // Wine's Schannel answers the peer's close_notify with an empty record, not
            // SEC_I_CONTEXT_EXPIRED; no other alert leaves a TLS 1.2 connection open.
            e.peerClosed = true;
        }
        if (status == SEC_I_RENEGOTIATE) {
            // The server sent handshake messages after the handshake (TLS 1.3 tickets,
            // a renegotiation): they go back through InitializeSecurityContextW.
            e.handshakeDone = false;
            e.heardFromServer = true;
            const TlsStatus again = Handshake();
            if (again != TlsStatus::kDone) {
                return again;
            }
        }
    }
    got = std::min(size, e.plaintext.size());
    e.plaintext.copy(static_cast<char*>(buffer), got);
    e.plaintext.erase(0, got);
    return TlsStatus::kDone;
}

void TlsClient::Close() {
    if (failure_[0] != '\0' || engine_ == nullptr || !engine_->handshakeDone ||
        engine_->closeQueued) {
        return;
    }
    Engine& e = *engine_;
    e.closeQueued = true;
    DWORD shutdown = SCHANNEL_SHUTDOWN;
    SecBuffer token{sizeof shutdown, SECBUFFER_TOKEN, &shutdown};
    SecBufferDesc desc{SECBUFFER_VERSION, 1, &token};
    if (e.os.sspi->ApplyControlToken(&e.context, &desc) != SEC_E_OK) {
        return;
    }
    // The close_notify comes out of one more step, with no input.
    SecBuffer out[1] = {{0, SECBUFFER_TOKEN, nullptr}};
    SecBufferDesc outDesc{SECBUFFER_VERSION, 1, out};
    ULONG attributes = 0;
    TimeStamp expiry;
    wchar_t* target = e.sniName.empty() ? nullptr : e.sniName.data();
    e.os.sspi->InitializeSecurityContextW(&e.credentials, &e.context, target, kRequest, 0, 0,
                                          nullptr, 0, nullptr, &outDesc, &attributes, &expiry);
    TakeToken(e.os, out[0], e.outgoing);
}

}  // namespace kri::platform
