/*
 * Checks the option rules on their own, then drives sessions with hand-made bytes in place of a
 * server, so no socket is opened and no handshake completes. The usual path is Start, then TakeAll
 * to empty the outgoing queue, then PutIncoming with a prepared answer, then Handshake and a look
 * at the status and failure text. Emptying the queue first matters, because several tests read a
 * later OutgoingSize of zero as proof that a call queued nothing.
 */
#include "platform/tls_client.h"

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace kri::platform {
namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;

// Everything a session has queued for the peer.
std::string TakeAll(TlsClient& client) {
    // Loops until TakeOutgoing moves nothing, so a queue longer than one block is still taken
    // whole, in order.
    std::string taken;
    char block[4096];
    while (std::size_t n = client.TakeOutgoing(block, sizeof block)) taken.append(block, n);
    return taken;
}

// Leaves verifyCertificate at its default of true, so the loopback address set here plays no part
// unless a test turns the checks off. Only the pointer to name is kept, so name must outlive the
// options.
TlsOptions Checked(const char* name) {
    TlsOptions options;
    options.serverName = name;
    options.serverAddress = kLoopback;
    return options;
}

TEST(TlsOptionsTest, ChecksMayBeTurnedOffOnlyForLoopback) {
    struct Row {
        const char* name;
        const char* serverName;
        std::uint32_t address;
        bool verify;
        const char* refusal;
    };
    const Row rows[] = {
        {"checked, named", "mail.example", 0x0A010203, true, nullptr},
        {"checked, no name", nullptr, kLoopback, true, tls_failure::kNoServerName},
        {"checked, empty name", "", kLoopback, true, tls_failure::kNoServerName},
        {"unchecked 127.0.0.1", "localhost", kLoopback, false, nullptr},
        {"unchecked 127.255.255.254", nullptr, 0x7FFFFFFE, false, nullptr},
        {"unchecked private", "relay.lan", 0x0A010203, false, tls_failure::kUncheckedRemote},
        {"unchecked 128.0.0.1", "localhost", 0x80000001, false, tls_failure::kUncheckedRemote},
        {"unchecked 0.0.0.0", "localhost", 0, false, tls_failure::kUncheckedRemote},
    };
    for (const Row& row : rows) {
        TlsOptions options;
        options.serverName = row.serverName;
        options.serverAddress = row.address;
        options.verifyCertificate = row.verify;
        const char* refusal = RefuseTlsOptions(options);
        // Null, meaning accepted, becomes an empty text on both sides. Every refusal reason is
        // non-empty, so an acceptance can never match a refusal.
        EXPECT_STREQ(refusal == nullptr ? "" : refusal, row.refusal == nullptr ? "" : row.refusal)
            << row.name;
    }
}

TEST(TlsOptionsTest, TellsDottedAddressesFromNames) {
    struct Row {
        const char* text;
        bool dotted;
    };
    const Row rows[] = {
        {"127.0.0.1", true},       {"255.255.255.255", true}, {"0.0.0.0", true},
        {"256.1.1.1", false},      {"1.2.3", false},          {"1.2.3.4.5", false},
        {"1.2.3.4 ", false},       {"1..3.4", false},         {"0001.2.3.4", false},
        {"mail.example", false},   {"", false},               {nullptr, false},
    };
    for (const Row& row : rows) {
        // A null char pointer must not be streamed, so the null row prints a substitute.
        EXPECT_EQ(IsDottedIPv4(row.text), row.dotted) << (row.text ? row.text : "(null)");
    }
}

TEST(TlsClientTest, UncheckedRemoteServerIsRefusedBeforeAnyByte) {
    TlsOptions options = Checked("relay.example");
    options.serverAddress = 0xC0000201;  // 192.0.2.1
    options.verifyCertificate = false;
    TlsClient client;
    EXPECT_FALSE(client.Start(options));
    EXPECT_STREQ(client.FailureText(), tls_failure::kUncheckedRemote);
    // The refusal comes before StartEngine runs, so there is no hello to send. The calls below
    // then show that a session without an engine still answers kFailed and keeps its first reason.
    EXPECT_EQ(client.OutgoingSize(), 0u);
    EXPECT_EQ(client.Handshake(), TlsStatus::kFailed);
    EXPECT_STREQ(client.FailureText(), tls_failure::kUncheckedRemote);
}

TEST(TlsClientTest, StartQueuesAClientHelloNamingTheServer) {
    TlsClient client;
    ASSERT_TRUE(client.Start(Checked("mail.quillet.test"))) << client.FailureText();
    EXPECT_STREQ(client.FailureText(), "");
    EXPECT_EQ(client.Handshake(), TlsStatus::kWantInput);
    // Read before TakeAll empties the queue, to compare the announced size with the bytes really
    // handed over.
    const std::size_t queued = client.OutgoingSize();
    const std::string hello = TakeAll(client);
    // Must stop the test when it fails, because the lines below index into hello. The record
    // header takes bytes 0 to 4, so the handshake message type is at index 5.
    ASSERT_GT(hello.size(), 43u);
    EXPECT_EQ(hello.size(), queued);
    EXPECT_EQ(hello[0], '\x16') << "a handshake record";
    EXPECT_EQ(hello[5], '\x01') << "holding a ClientHello";
    EXPECT_NE(hello.find("mail.quillet.test"), std::string::npos) << "the server name is sent";
    EXPECT_EQ(client.OutgoingSize(), 0u);
}

TEST(TlsClientTest, SessionsStartOnManyThreadsAtOnce) {
    // The first sessions of the process load the system's TLS together.
    constexpr int kThreads = 8;
    // Sized before any thread starts, so each thread writes only its own element and no lock is
    // needed. A failed Start leaves that element empty, which the loop after the joins reports on
    // the test's own thread.
    std::vector<std::string> hellos(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&hellos, i] {
            TlsClient client;
            if (client.Start(Checked("localhost"))) hellos[i] = TakeAll(client);
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < kThreads; ++i) {
        ASSERT_FALSE(hellos[i].empty()) << "thread " << i;
        EXPECT_EQ(hellos[i][0], '\x16') << "thread " << i;
    }
}

TEST(TlsClientTest, AnAddressIsNeverSentAsServerName) {
    TlsClient client;
    ASSERT_TRUE(client.Start(Checked("127.0.0.1"))) << client.FailureText();
    const std::string hello = TakeAll(client);
    ASSERT_FALSE(hello.empty());
    // The name could only show up as readable text, since a ClientHello's server name travels
    // unencrypted.
    EXPECT_EQ(hello.find("127.0.0.1"), std::string::npos);
}

TEST(TlsClientTest, NothingIsEncryptedBeforeTheHandshake) {
    TlsClient client;
    ASSERT_TRUE(client.Start(Checked("localhost")));
    TakeAll(client);
    EXPECT_FALSE(client.Encrypt("MAIL FROM:<a@b>\r\n", 17));
    EXPECT_EQ(client.OutgoingSize(), 0u);
    char plain[64];
    // Starts at 1 so that the zero expected below proves Decrypt resets it even when it delivers
    // nothing.
    std::size_t got = 1;
    // Decrypt runs the handshake first, and with no answer from the peer that asks for input,
    // which is passed on unchanged.
    EXPECT_EQ(client.Decrypt(plain, sizeof plain, got), TlsStatus::kWantInput);
    EXPECT_EQ(got, 0u);
}

TEST(TlsClientTest, ASecondStartIsRefused) {
    TlsClient client;
    ASSERT_TRUE(client.Start(Checked("localhost")));
    const std::string hello = TakeAll(client);
    EXPECT_FALSE(client.Start(Checked("localhost")));
    EXPECT_EQ(client.OutgoingSize(), 0u) << "no second ClientHello";
    // The refused second Start records no failure; had it done so, this call would answer kFailed.
    EXPECT_EQ(client.Handshake(), TlsStatus::kWantInput) << "the first session goes on";
}

TEST(TlsClientTest, AMissingCAFileFailsTheStart) {
    TlsOptions options = Checked("localhost");
    // The options themselves are acceptable, as a server name is given and RefuseTlsOptions does
    // not look at caFile, so this failure has to come from StartEngine.
    options.caFile = "no-such-folder/no-such-ca.pem";
    TlsClient client;
    EXPECT_FALSE(client.Start(options));
    EXPECT_STREQ(client.FailureText(), tls_failure::kCAFileUnreadable);
}

// What the peer answers to the ClientHello, and the failure the session must report.
TEST(TlsClientTest, HostileAnswersToTheClientHelloFailTheHandshake) {
    struct Row {
        const char* name;
        std::string answer;
        bool endOfInput;
        const char* failure;
    };
    // The header announces 0xffff, that is 65535 bytes, but only 64 follow. The session must
    // therefore refuse on the announced length instead of waiting for the rest.
    const std::string hugeRecord = std::string("\x16\x03\x03\xff\xff", 5) + std::string(64, 'x');
    // Answers holding zero bytes are built with an explicit length, since a plain literal would be
    // cut at the first zero. The record closed midway announces 0x0040, 64 bytes, and delivers
    // two.
    const Row rows[] = {
        {"plain SMTP greeting", "220 mail.example ESMTP ready\r\n", false, tls_failure::kNotTls},
        {"plain HTTP answer", "HTTP/1.1 400 Bad Request\r\n\r\n", false, tls_failure::kNotTls},
        {"closed at once", "", true, tls_failure::kClosedInHandshake},
        {"closed inside a record", std::string("\x16\x03\x03\x00\x40\x02\x00", 7), true,
         tls_failure::kClosedInHandshake},
        {"record longer than TLS allows", hugeRecord, false, tls_failure::kNotTls},
        {"fatal protocol-version alert", std::string("\x15\x03\x03\x00\x02\x02\x46", 7), false,
         tls_failure::kOldProtocol},
        {"fatal handshake-failure alert", std::string("\x15\x03\x03\x00\x02\x02\x28", 7), false,
         tls_failure::kHandshakeFailed},
    };
    for (const Row& row : rows) {
        TlsClient client;
        ASSERT_TRUE(client.Start(Checked("localhost"))) << row.name;
        TakeAll(client);
        // Taking the bytes in succeeds even when they are not TLS; the verdict is expected from
        // Handshake. The empty answer is put in as well, with size 0, and must also be accepted.
        ASSERT_TRUE(client.PutIncoming(row.answer.data(), row.answer.size())) << row.name;
        // Comes after the bytes, so a partial record is seen as cut off; without it the session
        // would merely ask for more input.
        if (row.endOfInput) client.PutEndOfInput();
        EXPECT_EQ(client.Handshake(), TlsStatus::kFailed) << row.name;
        EXPECT_STREQ(client.FailureText(), row.failure) << row.name;
        EXPECT_FALSE(client.PutIncoming("x", 1)) << row.name << ": a failure is final";
        EXPECT_EQ(client.Handshake(), TlsStatus::kFailed) << row.name;
    }
}

TEST(TlsClientTest, ABytewiseHandshakeWaitsForMore) {
    // The first bytes of a ServerHello record, one at a time: never enough to fail or
    // finish, so the session keeps asking for input.
    const std::string start("\x16\x03\x03\x00\x7a\x02\x00\x00\x76\x03\x03", 11);
    TlsClient client;
    ASSERT_TRUE(client.Start(Checked("localhost")));
    TakeAll(client);
    // The header announces 0x007a, 122 bytes, and only six of them are in start, so the record
    // stays incomplete to the last step. Handshake is called after each byte to show that repeated
    // calls on partial input neither fail nor lose their place.
    for (char byte : start) {
        ASSERT_TRUE(client.PutIncoming(&byte, 1));
        EXPECT_EQ(client.Handshake(), TlsStatus::kWantInput);
    }
}

}  // namespace
}  // namespace kri::platform
