/*
 * Connects, sends and gathers received bytes in input_, from which TakeReply cuts one reply at a
 * time and parses it into code and text. A read needs a pending reply, which Connect sets for the
 * greeting and SendText for each command, and which TakeReply clears. The first failure is final:
 * failure_ is never reset, so later sends and reads return false at once.
 */
#include "mail/kri_connection.h"

#include <algorithm>

#include "mail/mail_threads.h"
#include "mail/reply_parsing.h"
#include "platform/clock.h"

namespace net = kri::platform;

namespace {

constexpr std::uint32_t kReadBlock = 4096;
// The size is checked between blocks, so a reply may run up to 4095 bytes past this limit: 1048575
// bytes still allow one more read of 4096.
constexpr std::uint32_t kMaxReplyBytes = 1u << 20;
// How often a wait looks at the stop request.
constexpr int kWaitSliceMs = 100;
constexpr std::size_t kHostNameSize = 128;

// Holds the network started for the length of one lookup.
class NetworkUse {
 public:
    NetworkUse() : started_(net::NetworkStart()) {}
    ~NetworkUse() {
        if (started_) net::NetworkStop();
    }
    NetworkUse(const NetworkUse&) = delete;
    NetworkUse& operator=(const NetworkUse&) = delete;
    bool Started() const { return started_; }

 private:
    bool started_;
};

// One deadline covers a whole reply, so a server that sends a byte now and then cannot stretch the
// wait. The monotonic clock keeps changes of the system time out of it.
std::int64_t DeadlineFromNow() {
    return net::MonotonicMilliseconds() + kri::CurrentMailTimings().replyTimeoutMs;
}

}  // namespace

bool KRIConnection::LookupHost(const KRIString& name, KRIAddress& address) {
    NetworkUse network;
    std::uint32_t found = 0;
    if (!network.Started() || !net::LookupIPv4(name.CStr(), found)) return false;
    address.Set(found);
    return true;
}

std::unique_ptr<KRIConnection> KRIConnection::Connect(const KRIAddress& address, std::uint16_t port) {
    if (!net::NetworkStart()) return nullptr;
    net::SocketHandle socket = net::TcpConnect(address.Value(), port);
    if (!socket.IsValid()) {
        net::NetworkStop();
        return nullptr;
    }
    // From here the connection owns both the socket and the network start made above; its
    // destructor gives both back.
    std::unique_ptr<KRIConnection> connection(new KRIConnection(socket));
    connection->replyPending_ = true;
    return connection;
}

bool KRIConnection::LocalHostName(KRIString& name) {
    NetworkUse network;
    char buffer[kHostNameSize];
    if (!network.Started() || !net::LocalHostName(buffer, sizeof buffer)) return false;
    name = buffer;
    return true;
}

KRIConnection::~KRIConnection() {
    // The socket is closed while the network is still started.
    net::Close(socket_);
    net::NetworkStop();
}

bool KRIConnection::SendText(const KRIString& text) {
    replyPending_ = true;
    if (failure_ != Failure::kNone) return false;
    if (!net::Send(socket_, text.CStr(), text.Length())) failure_ = Failure::kClosed;
    return failure_ == Failure::kNone;
}

bool KRIConnection::ReadReply() {
    if (!replyPending_ || failure_ != Failure::kNone) return false;
    const std::int64_t deadline = DeadlineFromNow();
    for (;;) {
        // Looked at before any wait, since the last read may already have brought this reply along
        // with the one before.
        const std::uint32_t complete = kri::CompleteSmtpReplyLength(input_.CStr(), input_.Length());
        if (complete > 0 || input_.Length() >= kMaxReplyBytes) {
            TakeReply(complete > 0 ? complete : input_.Length());
            return true;
        }
        if (!ReceiveMore(deadline)) break;
    }
    // A server that closes in the middle of its last line has still said that much.
    if (failure_ != Failure::kClosed || input_.IsEmpty()) return false;
    TakeReply(input_.Length());
    return true;
}

bool KRIConnection::ReadUntilClosed() {
    if (!replyPending_ || failure_ != Failure::kNone) return false;
    const std::int64_t deadline = DeadlineFromNow();
    // Ends on a failure or at the size limit. At the limit failure_ is still kNone, so the result
    // is false although the bytes are taken as the reply.
    while (input_.Length() < kMaxReplyBytes && ReceiveMore(deadline)) {
    }
    const bool closed = failure_ == Failure::kClosed;
    TakeReply(input_.Length());
    return closed;
}

bool KRIConnection::ReceiveMore(std::int64_t deadline) {
    for (;;) {
        if (kri::MailStopRequested()) {
            failure_ = Failure::kStopped;
            return false;
        }
        const std::int64_t left = deadline - net::MonotonicMilliseconds();
        if (left <= 0) {
            failure_ = Failure::kTimedOut;
            return false;
        }
        // Waits in slices so that a stop request is seen within about 100 ms: with 250 ms left the
        // waits are 100, 100 and 50. The minimum is taken in 64 bits, before the cast to int.
        const net::WaitResult ready =
            net::WaitReadable(socket_, int(std::min<std::int64_t>(left, kWaitSliceMs)));
        if (ready == net::WaitResult::kTimeout) continue;
        char block[kReadBlock];
        const std::ptrdiff_t n =
            ready == net::WaitResult::kReady ? net::Receive(socket_, block, sizeof block) : -1;
        // Zero bytes mean that the server closed, a negative count an error; both end the
        // connection as kClosed.
        if (n <= 0) {
            failure_ = Failure::kClosed;
            return false;
        }
        input_.Append(block, std::uint32_t(n));
        return true;
    }
}

void KRIConnection::TakeReply(std::uint32_t count) {
    KRIString reply;
    input_.Extract(0, count, reply);
    const kri::ParsedReply parsed = kri::ParseReply(reply);
    replyCode_ = parsed.code;
    replyText_ = parsed.text;
    replyPending_ = false;
}
