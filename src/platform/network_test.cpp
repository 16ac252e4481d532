#include "platform/network.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/loopback_peer.h"

namespace kri::platform {
namespace {

// Far longer than any test may take: a wait that ends must have been ended by the cut.
constexpr int kForever = 120000;
// Ample for a step over loopback that must succeed, on a loaded machine too.
constexpr int kLoopbackWaitMs = 5000;
// Ample for a name lookup or a send of megabytes that must succeed.
constexpr int kLongWaitMs = 20000;
// Short waits that must run out: nothing answers within them.
constexpr int kExpiringWaitMs = 300;
// How long CutShort lets its call run before the cut, so the call has begun to wait.
constexpr auto kBeforeTheCut = std::chrono::milliseconds(100);

// More than the socket buffers of both ends hold, so a send to a peer that does not
// read stops with most of it unsent.
constexpr std::size_t kLargeBlock = 16 << 20;

// A client connected to a fresh loopback server, network started for the test's length.
class ConnectionTest : public ::testing::Test {
 protected:
    void SetUp() override {
        ASSERT_TRUE(NetworkStart());
        ASSERT_NE(server_.Port(), 0);
        ASSERT_EQ(TcpConnect(kLoopback, server_.Port(), kLoopbackWaitMs, client_),
                  NetResult::kDone);
        ASSERT_TRUE(client_.IsValid());
        ASSERT_TRUE(server_.Accept());
    }
    void TearDown() override {
        Close(client_);
        ResumeNetworkWaits();
        NetworkStop();
    }

    // Receives until count bytes arrived; what arrived.
    std::string ReceiveText(std::size_t count) {
        std::string got;
        char block[256];
        std::size_t n = 0;
        while (got.size() < count &&
               Receive(client_, block, sizeof block, kLoopbackWaitMs, n) == NetResult::kDone &&
               n > 0)
            got.append(block, n);
        return got;
    }

    LoopbackPeer server_;
    SocketHandle client_;
};

// Runs call on a thread of its own, cuts the network waits once the call had time to
// begin waiting, and returns what the call gave. The cut reaches a call that had not
// begun its wait as well, so the result does not depend on the moment.
NetResult CutShort(const std::function<NetResult()>& call) {
    NetResult result = NetResult::kDone;
    std::thread waiter([&] { result = call(); });
    std::this_thread::sleep_for(kBeforeTheCut);
    CancelNetworkWaits();
    waiter.join();
    return result;
}

TEST(ParseDottedIPv4Test, Table) {
    struct Row {
        const char* name;
        const char* text;
        bool dotted;
        std::uint32_t address;
    };
    const Row rows[] = {
        {"loopback", "127.0.0.1", true, kLoopback},
        {"private", "10.1.2.3", true, 0x0A010203},
        {"extremes", "255.0.0.255", true, 0xFF0000FF},
        {"leading zeros are decimal", "010.001.002.003", true, 0x0A010203},
        {"part above 255", "10.1.2.256", false, 0},
        {"four digits", "10.1.2.0003", false, 0},
        {"three parts", "10.1.2", false, 0},
        {"five parts", "10.1.2.3.4", false, 0},
        {"empty part", "10..2.3", false, 0},
        {"trailing dot", "10.1.2.3.", false, 0},
        {"name", "localhost", false, 0},
        {"port attached", "10.1.2.3:25", false, 0},
        {"sign", "+10.1.2.3", false, 0},
        {"empty", "", false, 0},
        {"null", nullptr, false, 0},
    };
    for (const Row& row : rows) {
        std::uint32_t address = 0xDEADBEEF;
        EXPECT_EQ(ParseDottedIPv4(row.text, address), row.dotted) << row.name;
        EXPECT_EQ(address, row.dotted ? row.address : 0xDEADBEEF) << row.name;
    }
}

TEST(LookupIPv4Test, ResolvesNamesAndDottedText) {
    struct Row {
        const char* name;
        const char* host;
        NetResult result;
        std::uint32_t address;
    };
    const Row rows[] = {
        {"localhost", "localhost", NetResult::kDone, kLoopback},
        {"dotted loopback", "127.0.0.1", NetResult::kDone, kLoopback},
        {"dotted private", "10.1.2.3", NetResult::kDone, 0x0A010203},
        {"reserved invalid name", "no-such-host.invalid", NetResult::kFailed, 0},
        {"empty", "", NetResult::kFailed, 0},
        {"null", nullptr, NetResult::kFailed, 0},
    };
    ASSERT_TRUE(NetworkStart());
    for (const Row& row : rows) {
        std::uint32_t address = 0;
        EXPECT_EQ(LookupIPv4(row.host, kLongWaitMs, address), row.result) << row.name;
        if (row.result == NetResult::kDone) {
            EXPECT_EQ(address, row.address) << row.name;
        }
    }
    NetworkStop();
}

TEST(LookupIPv4Test, DottedTextNeedsNoResolverWhileNamesAreCut) {
    ASSERT_TRUE(NetworkStart());
    CancelNetworkWaits();
    std::uint32_t address = 0;
    EXPECT_EQ(LookupIPv4("10.1.2.3", kForever, address), NetResult::kDone);
    EXPECT_EQ(address, 0x0A010203u);
    EXPECT_EQ(LookupIPv4("localhost", kForever, address), NetResult::kCancelled);
    char name[256];
    EXPECT_EQ(LocalHostName(name, sizeof name, kForever), NetResult::kCancelled);
    ResumeNetworkWaits();
    EXPECT_EQ(LookupIPv4("localhost", kLongWaitMs, address), NetResult::kDone);
    NetworkStop();
}

TEST_F(ConnectionTest, SendsAndReceives) {
    const std::string command = "HELO quillet\r\n";
    ASSERT_EQ(Send(client_, command.data(), command.size(), kLoopbackWaitMs), NetResult::kDone);
    EXPECT_EQ(server_.Read(command.size()), command);

    ASSERT_TRUE(server_.Write("250 OK\r\n"));
    EXPECT_EQ(ReceiveText(8), "250 OK\r\n");
}

TEST_F(ConnectionTest, SendsEverythingOfALargeBlock) {
    std::string block(4 << 20, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31 + i / 4096);
    std::string got;
    std::thread reader([&] { got = server_.Read(block.size()); });
    const NetResult sent = Send(client_, block.data(), block.size(), kLongWaitMs);
    reader.join();
    EXPECT_EQ(sent, NetResult::kDone);
    EXPECT_TRUE(got == block) << "received " << got.size() << " of " << block.size() << " bytes";
}

TEST_F(ConnectionTest, ReceiveTimesOutOnASilentPeer) {
    char byte;
    std::size_t n = 1;
    EXPECT_EQ(Receive(client_, &byte, 1, kExpiringWaitMs, n), NetResult::kTimedOut);
    EXPECT_EQ(n, 0u);
    // A limit of 0 only looks at what is there.
    EXPECT_EQ(Receive(client_, &byte, 1, 0, n), NetResult::kTimedOut);
    ASSERT_TRUE(server_.Write("x"));
    EXPECT_EQ(ReceiveText(1), "x");
}

TEST_F(ConnectionTest, SendToAPeerThatStopsReadingTimesOut) {
    const std::string block(kLargeBlock, 'x');
    EXPECT_EQ(Send(client_, block.data(), block.size(), kExpiringWaitMs), NetResult::kTimedOut);
}

TEST_F(ConnectionTest, CutEndsAReceiveAndEveryCallAfterIt) {
    char byte;
    std::size_t n = 0;
    EXPECT_EQ(CutShort([&] { return Receive(client_, &byte, 1, kForever, n); }),
              NetResult::kCancelled);
    EXPECT_TRUE(NetworkWaitsCancelled());
    ASSERT_TRUE(server_.Write("250 OK\r\n"));
    EXPECT_EQ(Receive(client_, &byte, 1, kForever, n), NetResult::kCancelled)
        << "bytes wait, the cut holds";
    EXPECT_EQ(Send(client_, "QUIT\r\n", 6, kForever), NetResult::kCancelled);

    ResumeNetworkWaits();
    EXPECT_FALSE(NetworkWaitsCancelled());
    EXPECT_EQ(ReceiveText(8), "250 OK\r\n");
}

TEST_F(ConnectionTest, CutEndsASendToAPeerThatStopsReading) {
    const std::string block(kLargeBlock, 'x');
    EXPECT_EQ(CutShort([&] { return Send(client_, block.data(), block.size(), kForever); }),
              NetResult::kCancelled);
}

TEST_F(ConnectionTest, PeerCloseIsReadAsNoBytesAndSendFailsWithoutSigpipe) {
    server_.ClosePeer();
    char byte;
    std::size_t n = 1;
    EXPECT_EQ(Receive(client_, &byte, 1, kLoopbackWaitMs, n), NetResult::kDone);
    EXPECT_EQ(n, 0u);

    // The first send may still be taken; the peer's reset makes a later one fail. A
    // SIGPIPE would end this test program here.
    const char text[] = "QUIT\r\n";
    bool failed = false;
    for (int attempt = 0; attempt < 50 && !failed; ++attempt)
        failed = Send(client_, text, sizeof text - 1, kLoopbackWaitMs) == NetResult::kFailed;
    EXPECT_TRUE(failed);
}

TEST(TcpConnectTest, RefusedPortGivesNoSocket) {
    ASSERT_TRUE(NetworkStart());
    std::uint16_t port;
    {
        LoopbackPeer vanished;  // takes a free port and gives it back on leaving
        port = vanished.Port();
    }
    SocketHandle socket;
    EXPECT_EQ(TcpConnect(kLoopback, port, kLoopbackWaitMs, socket), NetResult::kFailed);
    EXPECT_FALSE(socket.IsValid());
    Close(socket);
    NetworkStop();
}

TEST(TcpConnectTest, UnansweredConnectTimesOutOrIsCut) {
    UnansweredServer server;
    if (!server.Full()) GTEST_SKIP() << "this system answers every connect";
    ASSERT_TRUE(NetworkStart());
    SocketHandle socket;
    EXPECT_EQ(TcpConnect(kLoopback, server.Port(), kExpiringWaitMs, socket), NetResult::kTimedOut);
    EXPECT_FALSE(socket.IsValid());
    EXPECT_EQ(CutShort([&] { return TcpConnect(kLoopback, server.Port(), kForever, socket); }),
              NetResult::kCancelled);
    EXPECT_FALSE(socket.IsValid());
    ResumeNetworkWaits();
    NetworkStop();
}

TEST(NetworkCutTest, HoldsAcrossAStopAndAStartOfTheNetwork) {
    CancelNetworkWaits();  // no network user yet
    ASSERT_TRUE(NetworkStart());
    LoopbackPeer server;
    SocketHandle socket;
    EXPECT_EQ(TcpConnect(kLoopback, server.Port(), kForever, socket), NetResult::kCancelled);
    ResumeNetworkWaits();
    EXPECT_EQ(TcpConnect(kLoopback, server.Port(), kLoopbackWaitMs, socket), NetResult::kDone);
    Close(socket);
    NetworkStop();
}

TEST(SocketHandleTest, InvalidHandleFailsEveryCall) {
    SocketHandle none;
    char byte = 0;
    std::size_t n = 0;
    EXPECT_EQ(Receive(none, &byte, 1, 10, n), NetResult::kFailed);
    EXPECT_EQ(Send(none, &byte, 1, 10), NetResult::kFailed);
    Close(none);
    EXPECT_FALSE(none.IsValid());
}

TEST(NetworkStartTest, LastStopEndsIt) {
    EXPECT_FALSE(NetworkStarted());
    ASSERT_TRUE(NetworkStart());
    ASSERT_TRUE(NetworkStart());
    NetworkStop();
    EXPECT_TRUE(NetworkStarted()) << "one user is left";
    NetworkStop();
    EXPECT_FALSE(NetworkStarted());
    NetworkStop();  // unmatched: ignored
    ASSERT_TRUE(NetworkStart());
    EXPECT_TRUE(NetworkStarted()) << "an unmatched stop must not be banked";
    NetworkStop();
}

TEST(NetworkStartTest, ConcurrentUsersNeverLoseIt) {
    ASSERT_TRUE(NetworkStart());  // held by this thread throughout
    std::atomic<bool> lost{false};
    std::vector<std::thread> users;
    for (int t = 0; t < 8; ++t) {
        users.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                if (!NetworkStart()) lost = true;
                if (!NetworkStarted()) lost = true;
                NetworkStop();
            }
        });
    }
    for (std::thread& user : users) user.join();
    EXPECT_FALSE(lost);
    EXPECT_TRUE(NetworkStarted());
    NetworkStop();
    EXPECT_FALSE(NetworkStarted());
}

TEST(LocalHostNameTest, WritesTheNameWhenItFits) {
    ASSERT_TRUE(NetworkStart());
    char name[256];
    ASSERT_EQ(LocalHostName(name, sizeof name, kLongWaitMs), NetResult::kDone);
    const std::size_t length = std::strlen(name);
    EXPECT_GT(length, 0u);
    std::uint32_t address = 0;
    EXPECT_EQ(LookupIPv4(name, kLongWaitMs, address), NetResult::kDone)
        << name << " should resolve";

    // Exactly room for the name and its NUL works; one byte less fails and writes
    // nothing past the size given.
    std::vector<char> exact(length + 2, '#');
    EXPECT_EQ(LocalHostName(exact.data(), length + 1, kLongWaitMs), NetResult::kDone);
    EXPECT_STREQ(exact.data(), name);
    EXPECT_EQ(exact[length + 1], '#');
    std::vector<char> tight(length + 1, '#');
    EXPECT_EQ(LocalHostName(tight.data(), length, kLongWaitMs), NetResult::kFailed);
    EXPECT_EQ(tight[length], '#');
    EXPECT_EQ(LocalHostName(name, 0, kLongWaitMs), NetResult::kFailed);
    NetworkStop();
}

}  // namespace
}  // namespace kri::platform
