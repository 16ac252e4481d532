/*
 * Runs KRIConnection against a loopback server in the same process and checks what it reads, which
 * failure it reports and, for an unreadable reply, which fault. The limits are process-wide, so
 * every test lowers them through ShortLimits, whose destructor puts the earlier ones back. Fixture
 * tests start with a connection the server has already accepted. Server writes that must arrive in
 * pieces, or that could block, run in a second thread while the test's own thread reads.
 */
#include "net/connection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "foundation/test_bytes.h"
#include "net/connection_limits.h"
#include "platform/loopback_peer.h"

namespace {

using Failure = KRIConnection::Failure;
using kri::ReplyFault;
using kri::testing::StdString;

// Short limits for a test's length, the usual ones again after it.
class ShortLimits {
 public:
    // The values are connect, send and reply in that order: 5 seconds to connect, 300 ms for the
    // waits that the tests let run out.
    ShortLimits() { kri::SetConnectionLimits({5000, 300, 300}); }
    ~ShortLimits() { kri::SetConnectionLimits(kept_); }

 private:
    // Initialized before the constructor's body runs, so it holds the limits as they were before
    // the change.
    const kri::ConnectionLimits kept_ = kri::CurrentConnectionLimits();
};

// A connection to a loopback server that has accepted it.
class ConnectionTest : public ::testing::Test {
 protected:
    // A fatal failure here keeps the test's body from running, so the bodies use connection_
    // without a null check. Connect comes before Accept on the same thread, which works because
    // the system completes a connect to a listening socket by itself.
    void SetUp() override {
        ASSERT_NE(server_.Port(), 0);
        connection_ = KRIConnection::Connect(KRIAddress(kri::platform::kLoopback), server_.Port());
        ASSERT_TRUE(connection_);
        ASSERT_TRUE(server_.Accept());
    }

    // Declared first, so the short limits are in force before SetUp connects and are lifted only
    // after the connection and the server are gone.
    ShortLimits limits_;
    kri::platform::LoopbackPeer server_;
    std::unique_ptr<KRIConnection> connection_;
};

TEST(KRIConnectionReplies, ReadStrictly) {
    ShortLimits limits;
    struct Row {
        const char* name;
        std::string sent;
        // Tells the two ways of ending apart: a closed peer gives kClosed, while an open but
        // silent one lets the reply limit run out and gives kTimedOut.
        bool closeAfter;
        bool read;
        std::int32_t code;     // when read
        std::string text;      // when read
        Failure failure;
        ReplyFault fault;
    };
    // Only the first line's code is cut from the text, so "250-a", "250 b" reads as "-a", "250 b".
    // The row "221 bye" shows that a last line cut off by the close still counts as a reply: it is
    // read as 221 with the line end added, and LastFailure says kClosed all the same. "22" has no
    // complete code, so nothing is read.
    const Row rows[] = {
        {"one line", "250 OK\r\n", false, true, 250, " OK\r\n", Failure::kNone, ReplyFault::kNone},
        {"multi-line", "250-a\r\n250 b\r\n", false, true, 250, "-a\r\n250 b\r\n", Failure::kNone,
         ReplyFault::kNone},
        {"closed after a line without its end", "221 bye", true, true, 221, " bye\r\n",
         Failure::kClosed, ReplyFault::kNone},
        {"closed in the middle of the code", "22", true, false, 0, "", Failure::kClosed,
         ReplyFault::kNone},
        {"closed before a byte", "", true, false, 0, "", Failure::kClosed, ReplyFault::kNone},
        {"silent", "", false, false, 0, "", Failure::kTimedOut, ReplyFault::kNone},
        {"half a reply, then silent", "250-a\r\n", false, false, 0, "", Failure::kTimedOut,
         ReplyFault::kNone},
        {"line without a code", "hello\r\n220 ok\r\n", false, false, 0, "", Failure::kUnreadable,
         ReplyFault::kNoCode},
        {"mixed codes", "250-ok\r\n554 no\r\n", false, false, 0, "", Failure::kUnreadable,
         ReplyFault::kMixedCodes},
        {"more than the reply", "250 OK\r\n250 again\r\n", false, false, 0, "",
         Failure::kUnrequested, ReplyFault::kNone},
    };
    for (const Row& row : rows) {
        // A new server and connection for each row, so no bytes or failure carry over from the row
        // before.
        kri::platform::LoopbackPeer server;
        std::unique_ptr<KRIConnection> connection =
            KRIConnection::Connect(KRIAddress(kri::platform::kLoopback), server.Port());
        ASSERT_TRUE(connection && server.Accept()) << row.name;
        ASSERT_TRUE(server.Write(row.sent)) << row.name;
        if (row.closeAfter) server.ClosePeer();
        EXPECT_EQ(connection->ReadReply(), row.read) << row.name;
        EXPECT_EQ(connection->LastFailure(), row.failure) << row.name;
        EXPECT_EQ(connection->UnreadableReply(), row.fault) << row.name;
        if (row.read) {
            EXPECT_EQ(connection->ReplyCode(), row.code) << row.name;
            EXPECT_EQ(StdString(connection->ReplyText()), row.text) << row.name;
        }
    }
}

TEST_F(ConnectionTest, AReplyInPiecesIsOneReply) {
    std::thread writer([&] {
        server_.Write("220-first\r\n");
        // The first line is complete, but its hyphen promises another, so ReadReply has to go on
        // waiting. The pause of 50 ms stays well below the reply limit of 300 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server_.Write("220 second\r\n");
    });
    ASSERT_TRUE(connection_->ReadReply());
    writer.join();
    EXPECT_EQ(connection_->ReplyCode(), 220);
    EXPECT_EQ(StdString(connection_->ReplyText()), "-first\r\n220 second\r\n");
}

TEST_F(ConnectionTest, AMegabyteWithoutALineEndIsRefusedAfterTheLineLimit) {
    // The server would block on the rest: the connection stops reading at the limit.
    std::thread writer([&] { server_.Write("220 " + std::string(1 << 20, 'x')); });
    // The line starts with a sound code and a blank, so only its length is at fault: the scan
    // gives up once 4096 bytes hold no LF.
    EXPECT_FALSE(connection_->ReadReply());
    EXPECT_EQ(connection_->LastFailure(), Failure::kUnreadable);
    EXPECT_EQ(connection_->UnreadableReply(), ReplyFault::kLineTooLong);
    connection_.reset();  // the writer's send fails once the connection is gone
    writer.join();
}

TEST_F(ConnectionTest, BytesSentUnaskedFailTheNextCommand) {
    ASSERT_TRUE(server_.Write("220 ready\r\n"));
    ASSERT_TRUE(connection_->ReadReply());
    // Arrives while no command is waiting for an answer. If the next command went out, this line
    // would be taken for its reply, and every later reply would be matched to the wrong command.
    ASSERT_TRUE(server_.Write("250 unasked\r\n"));
    // Loopback bytes are queued for the client once the server's send returns.
    EXPECT_FALSE(connection_->SendText("HELO me\r\n"));
    EXPECT_EQ(connection_->LastFailure(), Failure::kUnrequested);
    // The failure lasts beyond the refused send: the unasked line is not handed out as a reply
    // afterwards either.
    EXPECT_FALSE(connection_->ReadReply());
}

TEST_F(ConnectionTest, ACommandAfterAReplyGoesOut) {
    ASSERT_TRUE(server_.Write("220 ready\r\n"));
    ASSERT_TRUE(connection_->ReadReply());
    ASSERT_TRUE(connection_->SendText("HELO me\r\n"));
    // The counterpart of the test above: with nothing left unread, the command goes out whole, 7
    // characters and CR LF, 9 bytes.
    EXPECT_EQ(server_.Read(9), "HELO me\r\n");
    ASSERT_TRUE(server_.Write("250 hi\r\n"));
    ASSERT_TRUE(connection_->ReadReply());
    EXPECT_EQ(connection_->ReplyCode(), 250);
}

TEST_F(ConnectionTest, PlainTextAfterStartTlsFailsItBeforeTheHandshake) {
    // The server's 220 to STARTTLS, then text that would pass for a reply under TLS.
    ASSERT_TRUE(server_.Write("220 go ahead\r\n"));
    ASSERT_TRUE(connection_->ReadReply());
    ASSERT_TRUE(server_.Write("250 injected\r\n"));
    kri::platform::TlsOptions options;
    options.serverName = "localhost";
    EXPECT_FALSE(connection_->StartTls(options));
    EXPECT_EQ(connection_->LastFailure(), Failure::kUnrequested);
    EXPECT_FALSE(connection_->UsesTls());
    // Once the client's end is closed nothing more can arrive, so the read below sees whatever had
    // been sent.
    connection_.reset();
    EXPECT_EQ(server_.Read(1), "");  // not a byte of a handshake was sent
}

TEST_F(ConnectionTest, AHandshakeWithASilentServerEndsAtTheConnectLimit) {
    kri::ConnectionLimits quick = kri::CurrentConnectionLimits();
    // The fixture allows 5 seconds to connect, which also bounds the handshake; 300 ms keeps the
    // test short. The fixture's ShortLimits restores the limits afterwards.
    quick.connectMs = 300;
    kri::SetConnectionLimits(quick);
    kri::platform::TlsOptions options;
    options.serverName = "localhost";
    EXPECT_FALSE(connection_->StartTls(options));
    EXPECT_EQ(connection_->LastFailure(), Failure::kTimedOut);
    // The text is for failures of TLS itself; a handshake that merely ran out of time leaves it
    // empty.
    EXPECT_STREQ(connection_->TlsFailureText(), "");
}

TEST_F(ConnectionTest, ASendTheServerDoesNotReadTimesOut) {
    ASSERT_TRUE(server_.Write("354 go ahead\r\n"));
    ASSERT_TRUE(connection_->ReadReply());
    // 16 MiB, meant to be far more than the socket buffers at both ends take, so the send has to
    // wait for a server that reads nothing and meets the send limit of 300 ms.
    const std::string message(16 << 20, 'x');
    EXPECT_FALSE(connection_->SendText(KRIString(message.data(), std::uint32_t(message.size()))));
    EXPECT_EQ(connection_->LastFailure(), Failure::kSendTimedOut);
}

TEST_F(ConnectionTest, AResponseIsReadUntilTheServerCloses) {
    ASSERT_TRUE(server_.Write("HTTP/1.0 200 OK\r\n\r\nbody"));
    server_.ClosePeer();
    EXPECT_TRUE(connection_->ReadUntilClosed());
    // The leading word "HTTP/1.0" is skipped to find the code, and in that case the text keeps its
    // beginning, as the next check shows.
    EXPECT_EQ(connection_->ReplyCode(), 200);
    EXPECT_EQ(StdString(connection_->ReplyText()), "HTTP/1.0 200 OK\r\n\r\nbody");
}

TEST(KRIConnectionStatic, RefusedAndUnansweredConnectsSayWhy) {
    ShortLimits limits;
    kri::ConnectionLimits quick = kri::CurrentConnectionLimits();
    quick.connectMs = 300;
    kri::SetConnectionLimits(quick);
    std::uint16_t refusedPort;
    {
        kri::platform::LoopbackPeer vanished;
        // The server is destroyed at the end of this block, so its port was valid a moment ago but
        // nobody listens on it now and the connect is refused.
        refusedPort = vanished.Port();
    }
    Failure why = Failure::kNone;
    EXPECT_FALSE(KRIConnection::Connect(KRIAddress(kri::platform::kLoopback), refusedPort, &why));
    EXPECT_EQ(why, Failure::kClosed);

    kri::platform::UnansweredServer unanswered;
    // The timeout can only be shown where a connect is left without an answer, so the rest is
    // skipped on a system that answers them all.
    if (!unanswered.Full()) GTEST_SKIP() << "this system answers every connect";
    EXPECT_FALSE(
        KRIConnection::Connect(KRIAddress(kri::platform::kLoopback), unanswered.Port(), &why));
    EXPECT_EQ(why, Failure::kTimedOut);
}

}  // namespace
