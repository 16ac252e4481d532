// KRIConnection: a client TCP connection that sends text commands and reads whole
// replies, each reduced to its leading numeric code and the rest of its text. The SMTP
// conversation reads one reply per command; the HTTP client reads the response until
// the server closes. Beside it stand the name lookup and the local host's own name.
//
// Every wait is bounded by the connection limits (connection_limits.h): a name lookup,
// a connect and a TLS handshake by the connect limit, a send by the send limit (the
// longest the server may take nothing), a reply by the reply limit; and every wait ends
// at once at the network cut of unloading (kri::platform::CancelNetworkWaits).
//
// StartTls turns the connection into TLS (platform/tls_client.h): at once after the
// connect for TLS from the first byte, or after the server's 220 to STARTTLS. From
// then on every byte is encrypted both ways; nothing the server sent before the
// upgrade is kept, and bytes it sent unasked before the handshake fail it, so that no
// plain text can pass for a reply under TLS. SMTP replies are read strictly
// (reply_parsing.h): a reply that cannot be read fails the connection, and so do bytes
// the server sends beyond the reply asked for, whether they come with the reply or
// before the next command (pipelining is never negotiated, so they can only be a server
// out of step). An HTTP response longer than 1 MiB is cut there.
//
// Thread rules: a connection is used by one thread; the static functions may be called
// from any thread. Every open connection holds the network started (counted).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text_string.h"
#include "net/address.h"
#include "net/reply_parsing.h"
#include "platform/network.h"
#include "platform/tls_client.h"

class KRIConnection : public KRIObject {
 public:
    // Why the last call failed.
    enum class Failure {
        kNone,
        kClosed,         // refused, closed, reset, or a name not found
        kTimedOut,       // no reply, lookup or connection within its limit
        kSendTimedOut,   // the server took nothing of what was sent within the send limit
        kStopped,        // the network cut of unloading
        kUnreadable,     // a reply that cannot be read (UnreadableReply says why)
        kUnrequested,    // bytes beyond the reply asked for
        kTls,            // the TLS handshake or session failed (TlsFailureText says why)
    };

    // Resolves name (a host name or dotted IPv4 text) to its first IPv4 address. On
    // false, why (when given) says whether it was not found, timed out or stopped.
    static bool LookupHost(const KRIString& name, KRIAddress& address, Failure* why = nullptr);
    // Connects to address:port; the server's first reply (a greeting) is then pending.
    // Returns null, with why as above, when no connection could be made.
    static std::unique_ptr<KRIConnection> Connect(const KRIAddress& address, std::uint16_t port,
                                                  Failure* why = nullptr);
    // The machine's official host name; false, with why as above, when it cannot be found.
    static bool LocalHostName(KRIString& name, Failure* why = nullptr);

    ~KRIConnection() override;
    KRIConnection(const KRIConnection&) = delete;
    KRIConnection& operator=(const KRIConnection&) = delete;

    // Sends every byte of text and marks a reply as pending. False when the connection
    // failed, now or before; the following ReadReply then fails too. When the last reply
    // was read, bytes that came after it fail the connection (kUnrequested) before the
    // text goes out.
    bool SendText(const KRIString& text);

    // Reads the one SMTP reply that is pending (a greeting or the answer to the last
    // command). False, keeping the previous code, when none is pending, or when the
    // server closed, failed or stayed silent before the reply was complete, sent a reply
    // that cannot be read, or sent more than the reply.
    bool ReadReply();

    // Reads everything the server sends until it closes the connection. False when the
    // wait ended another way; what arrived is then in the reply all the same.
    bool ReadUntilClosed();

    // Turns the connection into TLS with options (their server address is the connected
    // one's, whatever they hold) and completes the handshake. False, failing the
    // connection, when it cannot. REQUIRES: called once, with no reply read in part.
    bool StartTls(kri::platform::TlsOptions options);
    bool UsesTls() const { return tls_ != nullptr; }
    // Why TLS failed; empty when it has not.
    const char* TlsFailureText() const;
    // Ends TLS cleanly (close_notify), as far as the server takes it at once.
    void CloseTls();

    std::int32_t ReplyCode() const { return replyCode_; }
    const KRIString& ReplyText() const { return replyText_; }
    Failure LastFailure() const { return failure_; }
    kri::ReplyFault UnreadableReply() const { return fault_; }

 private:
    KRIConnection(kri::platform::SocketHandle socket, std::uint32_t address)
        : socket_(socket), address_(address) {}
    // Waits for and appends the next bytes to input_ until the deadline.
    bool ReceiveMore(std::int64_t deadline);
    // Waits for the next bytes from the socket until the deadline, into block.
    bool ReceiveRaw(char* block, std::size_t size, std::int64_t deadline, std::size_t& received);
    // Sends bytes as they are, or encrypted under TLS.
    bool SendBytes(const char* data, std::size_t size);
    // Sends whatever the TLS session has queued for the server.
    bool FlushTls(int stallMs);
    // Decrypts what the TLS session holds into input_; false when it holds no whole
    // record (failure_ stays kNone) or failed.
    bool DecryptHeld();
    bool FailTls();
    // Fails the connection with kUnrequested when the server sent anything since the
    // last reply, with kClosed when it closed meanwhile.
    void CheckNothingUnrequested();
    // Takes the first count bytes of input_ as the reply.
    void TakeReply(std::uint32_t count);

    kri::platform::SocketHandle socket_;
    const std::uint32_t address_;
    std::unique_ptr<kri::platform::TlsClient> tls_;
    std::int32_t replyCode_ = 0;
    KRIString replyText_;
    bool replyPending_ = false;
    Failure failure_ = Failure::kNone;
    kri::ReplyFault fault_ = kri::ReplyFault::kNone;
    KRIString input_;  // received bytes not yet part of a reply
};
