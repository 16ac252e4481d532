// TLS sessions over OpenSSL 3: one SSL_CTX and SSL per session, with two memory BIOs in
// place of a socket: bytes from the peer are written into the incoming one, bytes for
// the peer are read out of the outgoing one.
#include <algorithm>
#include <climits>
#include <new>

#include "platform/posix/openssl_calls.h"
#include "platform/posix/tls_contexts.h"
#include "platform/tls_client.h"

namespace kri::platform {

namespace oc = openssl_constants;

struct TlsClient::Engine {
    explicit Engine(const OpenSslCalls& calls) : ssl(calls) {}
    ~Engine() {
        if (session != nullptr) {
            ssl.SSL_free(session);  // with the two BIOs it owns
        }
        if (context != nullptr) {
            ssl.SSL_CTX_free(context);
        }
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const OpenSslCalls& ssl;
    SSL_CTX* context = nullptr;
    SSL* session = nullptr;
    BIO* incoming = nullptr;
    BIO* outgoing = nullptr;
    bool verify = true;
    bool handshakeDone = false;
    bool closeQueued = false;
    bool endOfInput = false;
};

namespace {

// Calls takeSome(next, left) until all size bytes are taken; takeSome returns how many of
// them it took, or 0 or less on a failure. Returns false on the first failure.
template <typename TakeSome>
bool SendAll(const void* data, std::size_t size, TakeSome takeSome) {
    const auto* next = static_cast<const char*>(data);
    while (size > 0) {
        const auto taken = takeSome(next, size);
        if (taken <= 0) return false;
        next += taken;
        size -= static_cast<std::size_t>(taken);
    }
    return true;
}

// Empties the thread's OpenSSL error queue when made and when gone: each call reads
// only its own errors, and none are left behind for other OpenSSL users of the thread
// (the host's, perhaps).
class ErrorQueueScope {
 public:
    explicit ErrorQueueScope(const OpenSslCalls& ssl) : ssl_(ssl) { ssl_.ERR_clear_error(); }
    ~ErrorQueueScope() { ssl_.ERR_clear_error(); }
    ErrorQueueScope(const ErrorQueueScope&) = delete;
    ErrorQueueScope& operator=(const ErrorQueueScope&) = delete;

 private:
    const OpenSslCalls& ssl_;
};

int ClampToInt(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, INT_MAX)); }

// The site owner's text for a failed certificate check.
const char* CertificateFailure(long verifyResult) {
    switch (verifyResult) {
        case oc::kVerifyExpired:
            return tls_failure::kExpired;
        case oc::kVerifyNotYetValid:
            return tls_failure::kNotYetValid;
        case oc::kVerifyHostNameMismatch:
        case oc::kVerifyAddressMismatch:
            return tls_failure::kWrongName;
        case oc::kVerifyUnableToGetIssuer:
        case oc::kVerifyDepthZeroSelfSigned:
        case oc::kVerifySelfSignedInChain:
        case oc::kVerifyUnableToGetIssuerLocally:
        case oc::kVerifyUnableToVerifyLeaf:
        case oc::kVerifyUntrusted:
            return tls_failure::kUnknownAuthority;
        default:
            return tls_failure::kBadCertificate;
    }
}

// The reason of the SSL library's last queued error, or 0 when it is another library's.
unsigned long SslReason(unsigned long error) {
    if ((error & oc::kSystemErrorFlag) != 0 ||
        ((error >> oc::kLibraryShift) & oc::kLibraryMask) != oc::kLibrarySsl) {
        return 0;
    }
    return error & oc::kReasonMask;
}

// The site owner's text for a handshake that failed other than in the certificate check.
const char* HandshakeFailure(unsigned long sslReason, bool endOfInput) {
    switch (sslReason) {
        case oc::kReasonWrongVersionNumber:
        case oc::kReasonPacketLengthTooLong:
            return tls_failure::kNotTls;
        case oc::kReasonUnsupportedProtocol:
        case oc::kReasonNoProtocolsAvailable:
        case oc::kReasonAlertProtocolVersion:
            return tls_failure::kOldProtocol;
        case oc::kReasonUnexpectedEof:
            return tls_failure::kClosedInHandshake;
        default:
            return endOfInput ? tls_failure::kClosedInHandshake : tls_failure::kHandshakeFailed;
    }
}

// Sets the names the certificate is checked against and the name sent to the server.
bool SetServerName(const OpenSslCalls& ssl, SSL* session, const TlsOptions& options) {
    const char* name = options.serverName;
    if (name == nullptr || name[0] == '\0') {
        return true;
    }
    if (IsDottedIPv4(name)) {
        // An address is never sent as a server name; it is checked against the
        // certificate's IP entries.
        return !options.verifyCertificate ||
               ssl.X509_VERIFY_PARAM_set1_ip_asc(ssl.SSL_get0_param(session), name) == 1;
    }
    if (ssl.SSL_ctrl(session, oc::kControlSetHostName, oc::kHostNameType,
                     const_cast<char*>(name)) != 1) {
        return false;
    }
    if (!options.verifyCertificate) {
        return true;
    }
    ssl.SSL_set_hostflags(session, oc::kNoPartialWildcards);
    return ssl.SSL_set1_host(session, name) == 1;
}

}  // namespace

TlsClient::~TlsClient() { delete engine_; }

const char* TlsClient::StartEngine(const TlsOptions& options) {
    const OpenSslCalls* calls = LoadOpenSsl();
    if (calls == nullptr || (engine_ = new (std::nothrow) Engine(*calls)) == nullptr) {
        return tls_failure::kUnavailable;
    }
    const OpenSslCalls& ssl = *calls;
    const ErrorQueueScope errors(ssl);
    Engine& e = *engine_;
    e.verify = options.verifyCertificate;
    const char* failure = nullptr;
    e.context = AcquireTlsContext(ssl, options, failure);
    if (e.context == nullptr) {
        return failure;
    }
    e.session = ssl.SSL_new(e.context);
    e.incoming = ssl.BIO_new(ssl.BIO_s_mem());
    e.outgoing = ssl.BIO_new(ssl.BIO_s_mem());
    if (e.session == nullptr || e.incoming == nullptr || e.outgoing == nullptr) {
        if (e.incoming != nullptr) ssl.BIO_free(e.incoming);
        if (e.outgoing != nullptr) ssl.BIO_free(e.outgoing);
        e.incoming = e.outgoing = nullptr;
        return tls_failure::kUnavailable;
    }
    ssl.SSL_set_bio(e.session, e.incoming, e.outgoing);
    if (!SetServerName(ssl, e.session, options)) {
        return tls_failure::kHandshakeFailed;
    }
    ssl.SSL_set_connect_state(e.session);
    return Handshake() == TlsStatus::kFailed ? failure_ : nullptr;
}

TlsStatus TlsClient::Handshake() {
    if (failure_[0] != '\0' || engine_ == nullptr) {
        return Fail(tls_failure::kHandshakeFailed);
    }
    Engine& e = *engine_;
    if (e.handshakeDone) {
        return TlsStatus::kDone;
    }
    const ErrorQueueScope errors(e.ssl);
    const int rc = e.ssl.SSL_do_handshake(e.session);
    if (rc == 1) {
        e.handshakeDone = true;
        return TlsStatus::kDone;
    }
    const int error = e.ssl.SSL_get_error(e.session, rc);
    if (error == oc::kErrorWantRead && !e.endOfInput) {
        return TlsStatus::kWantInput;
    }
    // Without the check the result is kept all the same, but it is no reason to fail.
    const long verified = e.verify ? e.ssl.SSL_get_verify_result(e.session) : oc::kVerifyOk;
    if (verified != oc::kVerifyOk) {
        return Fail(CertificateFailure(verified));
    }
    return Fail(HandshakeFailure(SslReason(e.ssl.ERR_peek_last_error()), e.endOfInput));
}

bool TlsClient::PutIncoming(const void* data, std::size_t size) {
    if (failure_[0] != '\0' || engine_ == nullptr || engine_->endOfInput) {
        return false;
    }
    Engine& e = *engine_;
    if (!SendAll(data, size, [&e](const char* next, std::size_t left) {
            return e.ssl.BIO_write(e.incoming, next, ClampToInt(left));
        })) {
        Fail(tls_failure::kBrokenConnection);
        return false;
    }
    return true;
}

void TlsClient::PutEndOfInput() {
    if (engine_ != nullptr && engine_->incoming != nullptr && !engine_->endOfInput) {
        engine_->endOfInput = true;
        // Once drained, the incoming BIO now reads as the end instead of "try again".
        engine_->ssl.BIO_ctrl(engine_->incoming, oc::kControlSetMemEofReturn, 0, nullptr);
    }
}

std::size_t TlsClient::OutgoingSize() const {
    return engine_ != nullptr && engine_->outgoing != nullptr
               ? engine_->ssl.BIO_ctrl_pending(engine_->outgoing)
               : 0;
}

std::size_t TlsClient::TakeOutgoing(void* buffer, std::size_t size) {
    if (engine_ == nullptr || engine_->outgoing == nullptr || size == 0) {
        return 0;
    }
    const int taken = engine_->ssl.BIO_read(engine_->outgoing, buffer, ClampToInt(size));
    return taken > 0 ? static_cast<std::size_t>(taken) : 0;
}

bool TlsClient::Encrypt(const void* data, std::size_t size) {
    if (failure_[0] != '\0' || engine_ == nullptr || !engine_->handshakeDone ||
        engine_->closeQueued) {
        return false;
    }
    Engine& e = *engine_;
    const ErrorQueueScope errors(e.ssl);
    // Without partial writes, a write into a memory BIO takes all of it or fails.
    if (!SendAll(data, size, [&e](const char* next, std::size_t left) {
            return e.ssl.SSL_write(e.session, next, ClampToInt(left));
        })) {
        Fail(tls_failure::kBrokenConnection);
        return false;
    }
    return true;
}

TlsStatus TlsClient::DecryptRecords(void* buffer, std::size_t size, std::size_t& got) {
    Engine& e = *engine_;
    const ErrorQueueScope errors(e.ssl);
    const int rc = e.ssl.SSL_read(e.session, buffer, ClampToInt(size));
    if (rc > 0) {
        got = static_cast<std::size_t>(rc);
        return TlsStatus::kDone;
    }
    const int error = e.ssl.SSL_get_error(e.session, rc);
    if (error == oc::kErrorZeroReturn) {
        return TlsStatus::kClosed;
    }
    if (error == oc::kErrorWantRead && !e.endOfInput) {
        return TlsStatus::kWantInput;
    }
    const bool truncated =
        e.endOfInput || SslReason(e.ssl.ERR_peek_last_error()) == oc::kReasonUnexpectedEof;
    return Fail(truncated ? tls_failure::kTruncated : tls_failure::kBrokenConnection);
}

void TlsClient::Close() {
    if (failure_[0] != '\0' || engine_ == nullptr || !engine_->handshakeDone ||
        engine_->closeQueued) {
        return;
    }
    engine_->closeQueued = true;
    const ErrorQueueScope errors(engine_->ssl);
    engine_->ssl.SSL_shutdown(engine_->session);
}

}  // namespace kri::platform
