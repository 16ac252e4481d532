#include "platform/network.h"

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/loopback_server.h"

namespace kri::platform {
namespace {

// A client connected to a fresh loopback server, network started for the test's length.
class ConnectionTest : public ::testing::Test {
 protected:
    void SetUp() override {
        ASSERT_TRUE(NetworkStart());
        ASSERT_NE(server_.Port(), 0);
        client_ = TcpConnect(kLoopback, server_.Port());
        ASSERT_TRUE(client_.IsValid());
        ASSERT_TRUE(server_.Accept());
    }
    void TearDown() override {
        Close(client_);
        NetworkStop();
    }

    LoopbackServer server_;
    SocketHandle client_;
};

TEST(LookupIPv4Test, ResolvesNamesAndDottedText) {
    struct Row {
        const char* name;
        const char* host;
        bool found;
        std::uint32_t address;
    };
    const Row rows[] = {
        {"localhost", "localhost", true, kLoopback},
        {"dotted loopback", "127.0.0.1", true, kLoopback},
        {"dotted private", "10.1.2.3", true, 0x0A010203},
        {"reserved invalid name", "no-such-host.invalid", false, 0},
        {"empty", "", false, 0},
        {"null", nullptr, false, 0},
    };
    ASSERT_TRUE(NetworkStart());
    for (const Row& row : rows) {
        std::uint32_t address = 0;
        EXPECT_EQ(LookupIPv4(row.host, address), row.found) << row.name;
        if (row.found) {
            EXPECT_EQ(address, row.address) << row.name;
        }
    }
    NetworkStop();
}

TEST_F(ConnectionTest, SendsAndReceives) {
    const std::string command = "HELO quillet\r\n";
    ASSERT_TRUE(Send(client_, command.data(), command.size()));
    EXPECT_EQ(server_.Read(command.size()), command);

    ASSERT_TRUE(server_.Write("250 OK\r\n"));
    ASSERT_EQ(WaitReadable(client_, 5000), WaitResult::kReady);
    char reply[64] = {};
    EXPECT_EQ(Receive(client_, reply, sizeof reply), 8);
    EXPECT_STREQ(reply, "250 OK\r\n");
}

TEST_F(ConnectionTest, SendsEverythingOfALargeBlock) {
    // Far more than the socket buffers hold, so the send goes out in many pieces.
    std::string block(4 << 20, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31 + i / 4096);
    std::string got;
    std::thread reader([&] { got = server_.Read(block.size()); });
    bool sent = Send(client_, block.data(), block.size());
    reader.join();
    EXPECT_TRUE(sent);
    EXPECT_TRUE(got == block) << "received " << got.size() << " of " << block.size() << " bytes";
}

TEST_F(ConnectionTest, WaitReadableTimesOutOnASilentPeer) {
    const int timeoutMs = 150;
    std::int64_t start = MonotonicMilliseconds();
    EXPECT_EQ(WaitReadable(client_, timeoutMs), WaitResult::kTimeout);
    EXPECT_GE(MonotonicMilliseconds() - start, timeoutMs - 10);
}

TEST_F(ConnectionTest, PeerCloseIsReadableAndSendFailsWithoutSigpipe) {
    server_.ClosePeer();
    ASSERT_EQ(WaitReadable(client_, 5000), WaitResult::kReady);
    char byte;
    EXPECT_EQ(Receive(client_, &byte, 1), 0);

    // The first send may still be taken; the peer's reset makes a later one fail. A
    // SIGPIPE would end this test program here.
    const char text[] = "QUIT\r\n";
    bool failed = false;
    for (int attempt = 0; attempt < 50 && !failed; ++attempt) {
        failed = !Send(client_, text, sizeof text - 1);
    }
    EXPECT_TRUE(failed);
}

TEST(TcpConnectTest, RefusedPortGivesNoSocket) {
    ASSERT_TRUE(NetworkStart());
    std::uint16_t port;
    {
        LoopbackServer vanished;  // takes a free port and gives it back on leaving
        port = vanished.Port();
    }
    SocketHandle socket = TcpConnect(kLoopback, port);
    EXPECT_FALSE(socket.IsValid());
    Close(socket);
    NetworkStop();
}

TEST(SocketHandleTest, InvalidHandleFailsEveryCall) {
    SocketHandle none;
    char byte = 0;
    EXPECT_EQ(WaitReadable(none, 10), WaitResult::kError);
    EXPECT_FALSE(Send(none, &byte, 1));
    EXPECT_EQ(Receive(none, &byte, 1), -1);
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
    ASSERT_TRUE(LocalHostName(name, sizeof name));
    const std::size_t length = std::strlen(name);
    EXPECT_GT(length, 0u);
    std::uint32_t address = 0;
    EXPECT_TRUE(LookupIPv4(name, address)) << name << " should resolve";

    // Exactly room for the name and its NUL works; one byte less fails and writes
    // nothing past the size given.
    std::vector<char> exact(length + 2, '#');
    EXPECT_TRUE(LocalHostName(exact.data(), length + 1));
    EXPECT_STREQ(exact.data(), name);
    EXPECT_EQ(exact[length + 1], '#');
    std::vector<char> tight(length + 1, '#');
    EXPECT_FALSE(LocalHostName(tight.data(), length));
    EXPECT_EQ(tight[length], '#');
    EXPECT_FALSE(LocalHostName(name, 0));
    NetworkStop();
}

}  // namespace
}  // namespace kri::platform
