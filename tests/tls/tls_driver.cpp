// tls_driver: one TLS client session of the module's engine against a peer on
// 127.0.0.1, driven by a small blocking socket loop of its own. The Python tests start
// the peers and read what this prints, one line per stage:
//   handshake: ok | handshake: failed: <reason>
//   exchange: ok <bytes> | exchange: failed: <what>
//   close: clean | close: failed: <reason>
// Exit status 0 when every stage asked for succeeded.
//
//   tls_driver --port P --name NAME [--ca FILE] [--no-verify]
//              [--lines N --expect echo|reversed] [--await-close]
// --lines sends N lines of 64 bytes and checks that the peer sends them back unchanged
// (echo) or each line reversed (openssl s_server -rev); --await-close then sends
// close_notify and reads until the peer's own close.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/test_sockets.h"
#include "platform/tls_client.h"

namespace {

using kri::platform::TlsClient;
using kri::platform::TlsStatus;
namespace ts = kri::platform::test_sockets;

constexpr int kWaitMs = 20000;        // a peer silent this long has failed the test
constexpr std::size_t kPiece = 16384;  // plaintext handed to Encrypt at a time

struct Arguments {
    int port = 0;
    const char* name = nullptr;
    const char* caFile = nullptr;
    bool verify = true;
    long lines = 0;
    bool reversed = false;
    bool awaitClose = false;
};

bool Parse(int argc, char** argv, Arguments& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const bool hasValue = i + 1 < argc;
        if (flag == "--port" && hasValue) {
            a.port = std::atoi(argv[++i]);
        } else if (flag == "--name" && hasValue) {
            a.name = argv[++i];
        } else if (flag == "--ca" && hasValue) {
            a.caFile = argv[++i];
        } else if (flag == "--no-verify") {
            a.verify = false;
        } else if (flag == "--lines" && hasValue) {
            a.lines = std::atol(argv[++i]);
        } else if (flag == "--expect" && hasValue) {
            a.reversed = std::strcmp(argv[++i], "reversed") == 0;
        } else if (flag == "--await-close") {
            a.awaitClose = true;
        } else {
            return false;
        }
    }
    return a.port > 0;
}

ts::Socket ConnectToLoopback(int port) {
    ts::Socket s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s != ts::kNoSocket &&
        ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ts::CloseSocket(s);
        return ts::kNoSocket;
    }
    return s;
}

// The session on one socket: sends what the engine queues, receives what it asks for.
class Session {
 public:
    Session(TlsClient& client, ts::Socket socket) : client_(client), socket_(socket) {}

    bool Flush() {
        char block[kPiece];
        while (std::size_t n = client_.TakeOutgoing(block, sizeof block)) {
            for (std::size_t done = 0; done < n;) {
                const int sent = ts::SendSome(socket_, block + done, n - done);
                if (sent <= 0) return false;
                done += static_cast<std::size_t>(sent);
            }
        }
        return true;
    }

    // Waits up to waitMs for bytes from the peer and hands them over; false on a
    // time-out. The peer's end goes to the engine as the end of input.
    bool Pump(int waitMs) {
        if (!ts::WaitReadable(socket_, waitMs)) return false;
        char block[kPiece];
        const int got = ts::ReceiveSome(socket_, block, sizeof block);
        if (got <= 0) {
            client_.PutEndOfInput();
        } else {
            client_.PutIncoming(block, static_cast<std::size_t>(got));
        }
        return true;
    }

    TlsStatus Handshake() {
        for (;;) {
            const TlsStatus status = client_.Handshake();
            Flush();
            if (status != TlsStatus::kWantInput) return status;
            if (!Pump(kWaitMs)) return TlsStatus::kWantInput;
        }
    }

    // Decrypts everything the engine holds into plain; kWantInput when it needs more.
    TlsStatus Drain(std::string& plain) {
        char block[kPiece];
        for (;;) {
            std::size_t got = 0;
            const TlsStatus status = client_.Decrypt(block, sizeof block, got);
            Flush();
            if (status != TlsStatus::kDone) return status;
            plain.append(block, got);
        }
    }

 private:
    TlsClient& client_;
    ts::Socket socket_;
};

// N lines of 64 bytes, 63 varied letters and a line feed each.
std::string Lines(long count) {
    std::string text;
    for (long line = 0; line < count; ++line) {
        for (int i = 0; i < 63; ++i) text += static_cast<char>('a' + (line * 7 + i * 3) % 26);
        text += '\n';
    }
    return text;
}

std::string ReverseEachLine(const std::string& text) {
    std::string reversed;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        reversed.append(text.rbegin() + static_cast<std::ptrdiff_t>(text.size() - end),
                        text.rbegin() + static_cast<std::ptrdiff_t>(text.size() - start));
        reversed += '\n';
        start = end + 1;
    }
    return reversed;
}

// Sends the lines piece by piece, taking in what comes back between pieces so neither
// side's socket buffers fill up, then waits for the rest of the answer.
bool Exchange(TlsClient& client, Session& session, const Arguments& a) {
    const std::string sent = Lines(a.lines);
    const std::string expected = a.reversed ? ReverseEachLine(sent) : sent;
    std::string received;
    for (std::size_t done = 0; done < sent.size();) {
        const std::size_t piece = std::min(kPiece, sent.size() - done);
        if (!client.Encrypt(sent.data() + done, piece) || !session.Flush()) {
            std::printf("exchange: failed: sending: %s\n", client.FailureText());
            return false;
        }
        done += piece;
        while (session.Pump(0) && session.Drain(received) == TlsStatus::kWantInput) {
        }
    }
    while (received.size() < expected.size()) {
        const TlsStatus status = session.Drain(received);
        if (received.size() >= expected.size()) break;
        if (status != TlsStatus::kWantInput || !session.Pump(kWaitMs)) {
            std::printf("exchange: failed: %zu of %zu bytes back: %s\n", received.size(),
                        expected.size(), client.FailureText());
            return false;
        }
    }
    if (received != expected) {
        std::printf("exchange: failed: the bytes that came back differ\n");
        return false;
    }
    std::printf("exchange: ok %zu\n", received.size());
    return true;
}

bool AwaitClose(TlsClient& client, Session& session) {
    client.Close();
    session.Flush();
    std::string rest;
    for (;;) {
        const TlsStatus status = session.Drain(rest);
        if (status == TlsStatus::kClosed) {
            std::printf("close: clean\n");
            return true;
        }
        if (status == TlsStatus::kFailed || !session.Pump(kWaitMs)) {
            std::printf("close: failed: %s\n",
                        client.FailureText()[0] ? client.FailureText() : "timed out");
            return false;
        }
    }
}

int Run(const Arguments& a) {
    const ts::Socket socket = ConnectToLoopback(a.port);
    if (socket == ts::kNoSocket) {
        std::printf("connect: failed\n");
        return 1;
    }
    kri::platform::TlsOptions options;
    options.serverName = a.name;
    options.serverAddress = 0x7F000001;
    options.caFile = a.caFile;
    options.verifyCertificate = a.verify;
    TlsClient client;
    Session session(client, socket);
    bool ok = client.Start(options) && session.Handshake() == TlsStatus::kDone;
    if (!ok) {
        std::printf("handshake: failed: %s\n",
                    client.FailureText()[0] ? client.FailureText() : "timed out");
    } else {
        std::printf("handshake: ok\n");
        ok = (a.lines == 0 || Exchange(client, session, a)) &&
             (!a.awaitClose || AwaitClose(client, session));
    }
    ts::CloseSocket(socket);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!Parse(argc, argv, arguments)) {
        std::fprintf(stderr, "usage: tls_driver --port P --name NAME [--ca FILE] [--no-verify] "
                             "[--lines N --expect echo|reversed] [--await-close]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const ts::SocketLibrary library;
    return Run(arguments);
}
