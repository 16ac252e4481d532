/*
 * Carries commands and replies over one socket, plain or under TLS. Received bytes gather in
 * input_ until a whole reply is there or the server closes; TakeReply then parses them into code
 * and text. Two fields steer the order of calls: once failure_ is set, sends, reads and StartTls
 * return false, and a read needs replyPending_, which Connect and SendText set and TakeReply
 * clears. Under TLS the bytes pass through tls_ both ways, and what it queues reaches the server
 * only through FlushTls.
 */
#include "net/connection.h"

#include <algorithm>

#include "net/connection_limits.h"
#include "platform/deadline.h"

namespace platform = kri::platform;

namespace {

constexpr std::uint32_t kReadBlock = 4096;
constexpr std::size_t kTlsPiece = 16384;  // plaintext encrypted at a time: one full TLS record
constexpr std::uint32_t kMaxResponseBytes = 1u << 20;
constexpr std::size_t kHostNameSize = 128;

using Failure = KRIConnection::Failure;
using kri::platform::TlsStatus;

// Holds the network started for the length of one lookup.
class NetworkUse {
 public:
    NetworkUse() : started_(platform::NetworkStart()) {}
    ~NetworkUse() {
        // Stops only what this object started, so the count that open connections rely on stays
        // even.
        if (started_) platform::NetworkStop();
    }
    // A copy would stop the network a second time for one start.
    NetworkUse(const NetworkUse&) = delete;
    NetworkUse& operator=(const NetworkUse&) = delete;
    bool Started() const { return started_; }

 private:
    bool started_;
};

// A connection limit as the platform's waits take it.
int Limit(std::uint32_t ms) { return ms > INT32_MAX ? INT32_MAX : int(ms); }

// How a network call that did not succeed fails the connection; timedOut is the
// failure its time limit means.
Failure FailureOf(platform::NetResult result, Failure timedOut) {
    // kFailed leaves the switch and becomes kClosed, so a refused connection, a reset and an
    // unknown name look alike to the caller.
    switch (result) {
        case platform::NetResult::kDone: return Failure::kNone;
        case platform::NetResult::kTimedOut: return timedOut;
        case platform::NetResult::kCancelled: return Failure::kStopped;
        case platform::NetResult::kFailed: break;
    }
    return Failure::kClosed;
}

// Sets *why, when asked for, and returns whether result is a success.
bool Report(platform::NetResult result, Failure* why) {
    if (why != nullptr) *why = FailureOf(result, Failure::kTimedOut);
    return result == platform::NetResult::kDone;
}

}  // namespace

bool KRIConnection::LookupHost(const KRIString& name, KRIAddress& address, Failure* why) {
    NetworkUse network;
    std::uint32_t found = 0;
    const int limit = Limit(kri::CurrentConnectionLimits().connectMs);
    const platform::NetResult result = network.Started()
                                           ? platform::LookupIPv4(name.CStr(), limit, found)
                                           : platform::NetResult::kFailed;
    if (!Report(result, why)) return false;
    // Reached on success alone, so a failed lookup leaves address as it was.
    address.Set(found);
    return true;
}

std::unique_ptr<KRIConnection> KRIConnection::Connect(const KRIAddress& address, std::uint16_t port,
                                                      Failure* why) {
    // The connection takes over this start and its destructor stops it. When the connect fails
    // there is no such owner, so that exit stops the network itself.
    if (!platform::NetworkStart()) {
        Report(platform::NetResult::kFailed, why);
        return nullptr;
    }
    platform::SocketHandle socket;
    const platform::NetResult result = platform::TcpConnect(
        address.Value(), port, Limit(kri::CurrentConnectionLimits().connectMs), socket);
    if (!Report(result, why)) {
        platform::NetworkStop();
        return nullptr;
    }
    std::unique_ptr<KRIConnection> connection(new KRIConnection(socket, address.Value()));
    // An SMTP server speaks first; without a pending reply, ReadReply would refuse to read the
    // greeting.
    connection->replyPending_ = true;
    return connection;
}

bool KRIConnection::LocalHostName(KRIString& name, Failure* why) {
    NetworkUse network;
    char buffer[kHostNameSize];
    const platform::NetResult result =
        network.Started() ? platform::LocalHostName(buffer, sizeof buffer,
                                                    Limit(kri::CurrentConnectionLimits().connectMs))
                          : platform::NetResult::kFailed;
    if (!Report(result, why)) return false;
    name = buffer;
    return true;
}

KRIConnection::~KRIConnection() {
    // The socket closes before the network hold it depends on is given up. Nothing here ends TLS
    // cleanly; that takes an earlier CloseTls.
    platform::Close(socket_);
    platform::NetworkStop();
}

bool KRIConnection::SendText(const KRIString& text) {
    // While a reply is pending, bytes that have arrived may belong to it, so the check runs only
    // between a reply read and the next command. It has to come before the flag is set below.
    if (failure_ == Failure::kNone && !replyPending_) CheckNothingUnrequested();
    replyPending_ = true;
    if (failure_ != Failure::kNone) return false;
    return SendBytes(text.CStr(), text.Length());
}

bool KRIConnection::SendBytes(const char* data, std::size_t size) {
    const int stall = Limit(kri::CurrentConnectionLimits().sendMs);
    if (!tls_) {
        failure_ = FailureOf(platform::Send(socket_, data, size, stall), Failure::kSendTimedOut);
        return failure_ == Failure::kNone;
    }
    while (size > 0) {
        // Each piece is encrypted and flushed before the next, so the session never queues the
        // whole text: 40000 bytes go out as 16384, 16384 and 7232.
        const std::size_t piece = std::min(size, kTlsPiece);
        if (!tls_->Encrypt(data, piece)) return FailTls();
        if (!FlushTls(stall)) return false;
        data += piece;
        size -= piece;
    }
    return true;
}

bool KRIConnection::StartTls(platform::TlsOptions options) {
    if (tls_ || failure_ != Failure::kNone) return false;
    // After STARTTLS's 220 the server waits for the handshake: plain text from it now
    // is an attempt to slip replies in under the coming TLS.
    if (!replyPending_) CheckNothingUnrequested();
    if (failure_ != Failure::kNone) return false;
    options.serverAddress = address_;
    tls_ = std::make_unique<platform::TlsClient>();
    if (!tls_->Start(options)) return FailTls();
    // One deadline covers the whole handshake; a limit restarted at each receive would let a slow
    // server stretch it without end.
    const std::int64_t deadline =
        platform::DeadlineAfter(Limit(kri::CurrentConnectionLimits().connectMs));
    char block[kReadBlock];
    for (;;) {
        const TlsStatus status = tls_->Handshake();
        // Flushed before the status is judged, because the last handshake message or an alert may
        // still be queued when the handshake finishes or fails.
        if (!FlushTls(Limit(kri::CurrentConnectionLimits().sendMs))) return false;
        if (status == TlsStatus::kDone) return true;
        if (status != TlsStatus::kWantInput) return FailTls();
        std::size_t received = 0;
        // Reads the socket directly, since ReceiveRaw would report a close as kClosed. Here the
        // session has to see the end of input, so that the next Handshake fails with its own text.
        const platform::NetResult result = platform::Receive(
            socket_, block, sizeof block, platform::MillisecondsLeft(deadline), received);
        failure_ = FailureOf(result, Failure::kTimedOut);
        if (failure_ != Failure::kNone) return false;
        if (received == 0) {
            tls_->PutEndOfInput();  // the session then fails, saying the server closed
        } else if (!tls_->PutIncoming(block, received)) {
            return FailTls();
        }
    }
}

const char* KRIConnection::TlsFailureText() const { return tls_ ? tls_->FailureText() : ""; }

void KRIConnection::CloseTls() {
    if (!tls_ || failure_ != Failure::kNone) return;
    tls_->Close();
    // A stall limit of 0 keeps closing from waiting on a server that takes nothing.
    FlushTls(0);
}

bool KRIConnection::FlushTls(int stallMs) {
    char block[kReadBlock];
    while (const std::size_t n = tls_->TakeOutgoing(block, sizeof block)) {
        failure_ = FailureOf(platform::Send(socket_, block, n, stallMs), Failure::kSendTimedOut);
        if (failure_ != Failure::kNone) return false;
    }
    return true;
}

bool KRIConnection::DecryptHeld() {
    char block[kReadBlock];
    std::size_t got = 0;
    const TlsStatus status = tls_->Decrypt(block, sizeof block, got);
    // Reading may answer the server (a key update), which goes out at once.
    if (!FlushTls(Limit(kri::CurrentConnectionLimits().sendMs))) return false;
    switch (status) {
        case TlsStatus::kDone: input_.Append(block, std::uint32_t(got)); return true;
        // failure_ is still kNone here, which tells ReceiveMore to fetch more bytes from the
        // socket and not to give up.
        case TlsStatus::kWantInput: return false;
        case TlsStatus::kClosed: failure_ = Failure::kClosed; return false;
        case TlsStatus::kFailed: break;
    }
    return FailTls();
}

bool KRIConnection::FailTls() {
    failure_ = Failure::kTls;
    return false;
}

bool KRIConnection::ReadReply() {
    if (!replyPending_ || failure_ != Failure::kNone) return false;
    const std::int64_t deadline =
        platform::DeadlineAfter(Limit(kri::CurrentConnectionLimits().replyMs));
    for (;;) {
        // Scans everything gathered so far after each receive. A length of 0 without a fault means
        // the reply is still incomplete.
        const kri::SmtpReplyScan scan = kri::ScanSmtpReply(input_.CStr(), input_.Length());
        if (scan.fault != kri::ReplyFault::kNone) {
            fault_ = scan.fault;
            failure_ = Failure::kUnreadable;
            return false;
        }
        // With "250 OK" and "250 X" both held, each ending in CR LF, the scan gives 8 of 15 bytes;
        // the 7 left over fail the connection, and the first reply is not taken either.
        if (scan.length > 0 && scan.length < input_.Length()) {
            failure_ = Failure::kUnrequested;
            return false;
        }
        if (scan.length > 0) {
            TakeReply(scan.length);
            return true;
        }
        if (!ReceiveMore(deadline)) break;
    }
    // A server that closed right after its last line, before the line's end, has still
    // said that line; anything less is a lost connection.
    if (failure_ != Failure::kClosed || input_.IsEmpty()) return false;
    // A last "221 Bye" without its line end becomes 9 bytes and scans as whole. failure_ stays
    // kClosed, so this reply can be read but the next SendText returns false.
    input_ += "\r\n";
    const kri::SmtpReplyScan scan = kri::ScanSmtpReply(input_.CStr(), input_.Length());
    if (scan.fault != kri::ReplyFault::kNone || scan.length != input_.Length()) return false;
    TakeReply(scan.length);
    return true;
}

bool KRIConnection::ReadUntilClosed() {
    if (!replyPending_ || failure_ != Failure::kNone) return false;
    const std::int64_t deadline =
        platform::DeadlineAfter(Limit(kri::CurrentConnectionLimits().replyMs));
    // The size is tested before each receive, so the last block may carry the response up to 4095
    // bytes past the limit. Stopping at the limit leaves failure_ at kNone, and the result is then
    // false.
    while (input_.Length() < kMaxResponseBytes && ReceiveMore(deadline)) {
    }
    const bool closed = failure_ == Failure::kClosed;
    TakeReply(input_.Length());
    return closed;
}

bool KRIConnection::ReceiveMore(std::int64_t deadline) {
    char block[kReadBlock];
    std::size_t received = 0;
    if (!tls_) {
        if (!ReceiveRaw(block, sizeof block, deadline, received)) return false;
        input_.Append(block, std::uint32_t(received));
        return true;
    }
    for (;;) {
        // Held records come first: one socket read can bring several, and waiting on the socket
        // while one is still held could run into the deadline with the data already here.
        if (DecryptHeld()) return true;
        if (failure_ != Failure::kNone || !ReceiveRaw(block, sizeof block, deadline, received))
            return false;
        if (!tls_->PutIncoming(block, received)) return FailTls();
    }
}

bool KRIConnection::ReceiveRaw(char* block, std::size_t size, std::int64_t deadline,
                               std::size_t& received) {
    const platform::NetResult result =
        platform::Receive(socket_, block, size, platform::MillisecondsLeft(deadline), received);
    failure_ = FailureOf(result, Failure::kTimedOut);
    // A receive that succeeds with no bytes is the server's orderly close; left as a success, it
    // would keep the read loops spinning until the deadline.
    if (result == platform::NetResult::kDone && received == 0) failure_ = Failure::kClosed;
    return failure_ == Failure::kNone;
}

void KRIConnection::CheckNothingUnrequested() {
    if (!input_.IsEmpty()) {
        failure_ = Failure::kUnrequested;
        return;
    }
    char block[kReadBlock];
    std::size_t received = 0;
    // A wait of 0 only looks at what has already arrived, so kTimedOut is the good outcome here:
    // the server is silent.
    const platform::NetResult result = platform::Receive(socket_, block, sizeof block, 0, received);
    if (result == platform::NetResult::kTimedOut) return;
    failure_ = FailureOf(result, Failure::kTimedOut);
    if (failure_ != Failure::kNone) return;
    if (received == 0) {
        failure_ = Failure::kClosed;
    } else if (!tls_) {
        failure_ = Failure::kUnrequested;
    } else if (!tls_->PutIncoming(block, received)) {
        FailTls();
    } else if (DecryptHeld()) {
        // Under TLS the bytes may be a record without plaintext, such as a session
        // ticket; plaintext is a reply nobody asked for.
        failure_ = Failure::kUnrequested;
    }
}

void KRIConnection::TakeReply(std::uint32_t count) {
    KRIString reply;
    input_.Extract(0, count, reply);
    const kri::ParsedReply parsed = kri::ParseReply(reply);
    replyCode_ = parsed.code;
    replyText_ = parsed.text;
    // From here a second read returns false until something is sent, and the next SendText checks
    // for unrequested bytes again.
    replyPending_ = false;
}
