// KRIConnection: a client TCP connection that sends text commands and reads whole
// replies, each reduced to its leading numeric code and the rest of its text. The SMTP
// conversation reads one reply per command; the HTTP client reads the response until
// the server closes. Beside it stand the name lookup and the local host's own name.
//
// Every wait for the server is bounded by the mail reply time-out and ends early when
// the module is being unloaded (mail_threads.h). Bytes that arrive after the end of one
// SMTP reply are kept for the next, so a server that answers two commands in one piece
// is read correctly. A reply longer than 1 MiB is cut there.
//
// Thread rules: a connection is used by one thread; the static functions may be called
// from any thread. Every open connection holds the network started (counted).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text_string.h"
#include "mail/kri_address.h"
#include "platform/network.h"

class KRIConnection : public KRIObject {
 public:
    // Why the last read or send failed.
    enum class Failure { kNone, kClosed, kTimedOut, kStopped };

    // Resolves name (a host name or dotted IPv4 text) to its first IPv4 address.
    static bool LookupHost(const KRIString& name, KRIAddress& address);
    // Connects to address:port; the server's first reply (a greeting) is then pending.
    // Returns null when no connection could be made.
    static std::unique_ptr<KRIConnection> Connect(const KRIAddress& address, std::uint16_t port);
    // The machine's official host name; false when it cannot be found.
    static bool LocalHostName(KRIString& name);

    ~KRIConnection() override;
    KRIConnection(const KRIConnection&) = delete;
    KRIConnection& operator=(const KRIConnection&) = delete;

    // Sends every byte of text and marks a reply as pending. False when the connection
    // failed; the following ReadReply then fails too.
    bool SendText(const KRIString& text);

    // Reads the one SMTP reply that is pending (a greeting or the answer to the last
    // command). False, keeping the previous code, when none is pending or the server
    // closed, failed or stayed silent before a byte of it arrived.
    bool ReadReply();

    // Reads everything the server sends until it closes the connection. False when the
    // wait ended another way; what arrived is then in the reply all the same.
    bool ReadUntilClosed();

    std::int32_t ReplyCode() const { return replyCode_; }
    const KRIString& ReplyText() const { return replyText_; }
    Failure LastFailure() const { return failure_; }

 private:
    explicit KRIConnection(kri::platform::SocketHandle socket) : socket_(socket) {}
    // Waits for and appends the next bytes to input_ until the deadline.
    bool ReceiveMore(std::int64_t deadline);
    // Takes the first count bytes of input_ as the reply.
    void TakeReply(std::uint32_t count);

    kri::platform::SocketHandle socket_;
    std::int32_t replyCode_ = 0;
    KRIString replyText_;
    bool replyPending_ = false;
    Failure failure_ = Failure::kNone;
    KRIString input_;  // received bytes not yet part of a reply
};
