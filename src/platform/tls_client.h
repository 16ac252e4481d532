// TlsClient: the client side of one TLS connection, as an engine that turns bytes into
// bytes and does no I/O of its own, so that the connection code drives it with its own
// sockets, waits, time limits and cancelling. The operating system's TLS does the work:
// OpenSSL 3 on Linux (loaded at first use, so the module loads and sends plain mail on
// a machine without it), Schannel on Windows.
//
// The server's certificate is checked against the system's trust store, plus the
// certificates of an extra CA file when one is named, and must be for the server's
// name; TLS 1.2 is the lowest version spoken. The checks can be turned off only for a
// server on a loopback address.
//
// How it is driven: after Start, and after every call that follows, hand everything
// TakeOutgoing gives to the peer. While Handshake or Decrypt answer kWantInput, receive
// from the peer and PutIncoming what came (PutEndOfInput when the peer closed), then
// call again. Once Handshake answered kDone, Encrypt and Decrypt carry the plaintext;
// Close queues the close_notify that ends the connection cleanly.
//
// A failure is final: every later call answers kFailed or false, and FailureText says
// why in a short text that a site owner understands (the texts below). Nothing here
// throws.
//
// Thread rules: one session is used by one thread at a time; sessions on different
// threads are independent.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kri::platform {

// The reasons a session fails, as FailureText gives them.
namespace tls_failure {
inline constexpr char kUnavailable[] = "TLS is not available on this server";
inline constexpr char kNoServerName[] = "no server name to check the certificate against";
inline constexpr char kUncheckedRemote[] =
    "certificate checks can be turned off only for a loopback server";
inline constexpr char kCAFileUnreadable[] = "the CA file cannot be read";
inline constexpr char kExpired[] = "certificate has expired";
inline constexpr char kNotYetValid[] = "certificate is not yet valid";
inline constexpr char kWrongName[] = "certificate is for another name";
inline constexpr char kUnknownAuthority[] = "unknown certificate authority";
inline constexpr char kBadCertificate[] = "certificate is not valid";
inline constexpr char kOldProtocol[] = "the server does not offer TLS 1.2 or later";
inline constexpr char kNotTls[] = "the server did not answer in TLS";
inline constexpr char kClosedInHandshake[] =
    "the server closed the connection during the handshake";
inline constexpr char kHandshakeFailed[] = "handshake failed";
inline constexpr char kTruncated[] = "the server ended the connection without closing TLS";
inline constexpr char kBrokenConnection[] = "the TLS connection failed";
}  // namespace tls_failure

enum class TlsStatus {
    kDone,       // the step is complete (the handshake, or plaintext was read)
    kWantInput,  // more bytes from the peer are needed: PutIncoming them and call again
    kClosed,     // the peer ended TLS with close_notify: no more plaintext comes
    kFailed,     // failed for good: FailureText says why
};

struct TlsOptions {
    // The name the certificate must be for, also sent to the server (SNI). A dotted
    // IPv4 text is checked against the certificate's addresses and not sent.
    const char* serverName = nullptr;
    // The connected peer's IPv4 address (127.0.0.1 is 0x7F000001), which decides
    // whether the checks may be turned off.
    std::uint32_t serverAddress = 0;
    // A PEM file of further CA certificates to trust, or null. The caller decides
    // which files may be named.
    const char* caFile = nullptr;
    // false turns the certificate checks off: allowed only for 127.0.0.0/8.
    bool verifyCertificate = true;
};

class TlsClient {
 public:
    TlsClient() = default;
    ~TlsClient();
    TlsClient(const TlsClient&) = delete;
    TlsClient& operator=(const TlsClient&) = delete;

    // Sets the session up and queues the first handshake message. Returns false when
    // the options are refused or TLS cannot be set up (FailureText says why).
    // REQUIRES: called once, first.
    bool Start(const TlsOptions& options);

    // Goes on with the handshake as far as the bytes received so far allow.
    TlsStatus Handshake();

    // Takes size bytes received from the peer. Returns false after a failure.
    bool PutIncoming(const void* data, std::size_t size);

    // Tells the session that the peer closed its side: no more bytes come.
    void PutEndOfInput();

    // The count of bytes waiting to go to the peer.
    std::size_t OutgoingSize() const;

    // Moves up to size of the bytes waiting to go to the peer into buffer; returns the
    // count moved.
    std::size_t TakeOutgoing(void* buffer, std::size_t size);

    // Encrypts size bytes of plaintext into bytes waiting to go to the peer. Returns
    // false after a failure or before the handshake is done.
    bool Encrypt(const void* data, std::size_t size);

    // Reads decrypted plaintext into buffer: kDone with got > 0, kWantInput when the
    // bytes received hold no whole record yet, kClosed at the peer's close_notify,
    // kFailed on a damaged record, an alert, or the peer's end without close_notify.
    TlsStatus Decrypt(void* buffer, std::size_t size, std::size_t& got);

    // Queues close_notify (once); nothing can be encrypted after it.
    void Close();

    // Why the session failed; empty while it has not.
    const char* FailureText() const { return failure_; }

    // The operating system's session, one kind per platform; opaque to callers.
    struct Engine;

 private:
    // The platform's part of Start: returns the reason it failed, or null.
    const char* StartEngine(const TlsOptions& options);
    // The platform's part of Decrypt, once the handshake is done. REQUIRES: size > 0.
    TlsStatus DecryptRecords(void* buffer, std::size_t size, std::size_t& got);
    TlsStatus Fail(const char* reason);

    Engine* engine_ = nullptr;
    const char* failure_ = "";
};

// The reason TlsOptions are refused before any TLS is set up, or null when they are
// acceptable. The same on every platform.
const char* RefuseTlsOptions(const TlsOptions& options);

// Whether text is a dotted IPv4 address (four decimal numbers 0..255), which is checked
// against the certificate's addresses instead of its names.
bool IsDottedIPv4(const char* text);

}  // namespace kri::platform
