// The delivery pool with real peers on 127.0.0.1: a bounded number of threads, the
// other messages waiting on disk, the stop that ends every thread and keeps every
// message, and the resume of what an earlier run left in the outbox.
#include "mail/delivery_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/test_bytes.h"
#include "mail/mail_request.h"
#include "mail/mail_test_folder.h"
#include "mail/mail_threads.h"
#include "mail/outbox.h"
#include "support/silent_server.h"
#include "support/smtp_sink.h"
#include "support/waits.h"

namespace kri {
namespace {

namespace stdfs = std::filesystem;
using test::Eventually;
using test::kQuietWhile;
using testing::TemporaryFolder;
using Sent = KRIMailRequest::Sent;

KRIString Text(const std::string& text) {
    return KRIString(text.data(), std::uint32_t(text.size()));
}

KRIMailRequest Message(const std::string& server, const std::string& logFolder, int index) {
    KRIMailRequest request(Text(logFolder), "");
    request.SetMailServer(Text(server));
    request.SetFrom("shop@example.com");
    request.AddTo("ann@example.com");
    request.SetSubject(Text("Order " + std::to_string(index)));
    request.SetMessage("Hello");
    return request;
}

// The names in a folder that end with `end` ("" for every file).
std::vector<std::string> FilesIn(const stdfs::path& folder, const std::string& end = "") {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& item : stdfs::directory_iterator(folder, error)) {
        const std::string name = item.path().filename().string();
        if (item.is_regular_file() && name.size() >= end.size() &&
            name.compare(name.size() - end.size(), end.size(), end) == 0)
            names.push_back(name);
    }
    return names;
}

std::vector<std::string> Waiting(const TemporaryFolder& folder) {
    return FilesIn(folder.Path() / "outbox", ".out");
}

// How long a stop may take to end every mail thread, and how long the threads may take
// to finish what they were given: long enough for a loaded machine.
constexpr std::uint32_t kStopWaitMs = 9000;
constexpr std::uint32_t kIdleWaitMs = 20000;

class DeliveryPool : public ::testing::Test {
 protected:
    void SetUp() override { SetMailTimings({.connectTimeoutMs = 30000, .sendTimeoutMs = 100}); }
    // Every case leaves the mail work started, as it found it. The stop comes before the
    // folder is removed: Windows keeps a file that a delivery holds from being removed.
    void TearDown() override {
        WaitForMailThreads(kStopWaitMs);
        ResumeMailThreads();
    }

    TemporaryFolder folder;  // the log folder
};

TEST_F(DeliveryPool, AStalledServerHoldsTheBoundAndTheRestWaitOnDisk) {
    test::SilentServer silent;
    const int count = 3 * int(kDeliveryThreads);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(Message(silent.Address(), folder.Text(), i).Send(), Sent::kQueued) << i;
    EXPECT_TRUE(Eventually([&] { return silent.Connections() == kDeliveryThreads; }));
    EXPECT_EQ(DeliveryThreadsRunning(), kDeliveryThreads);
    EXPECT_EQ(Waiting(folder).size(), std::size_t(count));

    EXPECT_TRUE(WaitForMailThreads(kStopWaitMs));
    EXPECT_EQ(DeliveryThreadsRunning(), 0u);
    EXPECT_EQ(silent.Connections(), kDeliveryThreads) << "no thread beyond the bound ever ran";
    EXPECT_EQ(Waiting(folder).size(), std::size_t(count))
        << "a message cut short stays in the outbox";
    EXPECT_TRUE(FilesIn(folder.Path(), "").empty()) << "none was stored as failed";
}

TEST_F(DeliveryPool, AStopKeepsNewMessagesOnDiskUntilTheNextStart) {
    test::SmtpSink sink;
    EXPECT_TRUE(WaitForMailThreads(kStopWaitMs));
    EXPECT_EQ(Message(sink.Address(), folder.Text(), 1).Send(), Sent::kQueuedWaiting);
    EXPECT_EQ(Waiting(folder).size(), 1u);
    EXPECT_FALSE(sink.Received().WaitFor(1, kQuietWhile));

    ResumeMailThreads();
    ResumeOutbox(Text(folder.Text()));
    EXPECT_TRUE(sink.Received().WaitFor(1));
    EXPECT_TRUE(WaitForIdleMailThreads(kIdleWaitMs));
    EXPECT_TRUE(Waiting(folder).empty());
    EXPECT_EQ(sink.Received().All().size(), 1u);
}

TEST_F(DeliveryPool, ResumeDeliversWhatAnEarlierRunLeftOnce) {
    test::SmtpSink sink;
    const stdfs::path outbox = folder.Path() / "outbox";
    stdfs::create_directories(outbox);
    // More than the queue holds: the rest is read from the folder once it has room.
    const int count = int(kMaxQueuedMessages) + 40;
    for (int i = 0; i < count; ++i) {
        OutboxEntry entry;
        ASSERT_TRUE(Message(sink.Address(), folder.Text(), i).Compose(entry));
        KRIString text;
        ASSERT_TRUE(EncodeOutboxEntry(entry, text));
        std::ofstream(outbox / ("earlier" + std::to_string(i) + ".out"), std::ios::binary)
            .write(text.CStr(), text.Length());
    }
    std::ofstream(outbox / "damaged.out") << "Quillet outbox 1\r\nServer: x\r\n";
    std::ofstream(outbox / ".0123456789abcdef.tmp") << "left by a crash";
    stdfs::last_write_time(outbox / ".0123456789abcdef.tmp",
                           stdfs::file_time_type::clock::now() - std::chrono::hours(2));
    std::ofstream(outbox / ".fedcba9876543210.tmp") << "being written";

    ResumeOutbox(Text(folder.Text()));
    ResumeOutbox(Text(folder.Text()));  // the second use of the folder resumes nothing more
    EXPECT_TRUE(sink.Received().WaitFor(count, std::chrono::seconds(60)));
    EXPECT_TRUE(WaitForIdleMailThreads(kIdleWaitMs));
    EXPECT_EQ(sink.Received().All().size(), std::size_t(count)) << "each exactly once";
    EXPECT_EQ(FilesIn(outbox),
              (std::vector<std::string>{".fedcba9876543210.tmp", "damaged.out.bad"}))
        << "the damaged entry is set aside, the stale temporary removed";
}

TEST_F(DeliveryPool, AMessageWithoutALogFolderGoesFromMemory) {
    test::SmtpSink sink;
    EXPECT_EQ(Message(sink.Address(), "", 1).Send(), Sent::kQueuedInMemory);
    EXPECT_TRUE(sink.Received().WaitFor(1));
}

TEST_F(DeliveryPool, OneResendOfAMessageAtATime) {
    test::SilentServer silent;
    std::ofstream(folder.Path() / "msg7", std::ios::binary)
        << "Subject: Hi\r\n\r\n\r\nHello\r\n.\r\n\r\n";
    KRIMailRequest resend(Text(folder.Text()), "", "msg7");
    resend.SetMailServer(Text(silent.Address()));
    EXPECT_EQ(resend.Send(), Sent::kQueued);
    EXPECT_EQ(resend.Send(), Sent::kResending);
    EXPECT_EQ(Waiting(folder), std::vector<std::string>{"msg7.out"});
    KRIMailRequest missing(Text(folder.Text()), "", "msg8");
    EXPECT_EQ(missing.Send(), Sent::kNoStoredFile);
}

TEST_F(DeliveryPool, ResendsOfOneMessageAtTheSameMomentStartOnce) {
    test::SilentServer silent;
    std::ofstream(folder.Path() / "msg7", std::ios::binary)
        << "Subject: Hi\r\n\r\n\r\nHello\r\n.\r\n\r\n";
    constexpr int kThreads = 8;
    std::vector<Sent> sent(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            KRIMailRequest resend(Text(folder.Text()), "", "msg7");
            resend.SetMailServer(Text(silent.Address()));
            sent[i] = resend.Send();
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Sent::kQueued), 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Sent::kResending), kThreads - 1);
    EXPECT_EQ(Waiting(folder), std::vector<std::string>{"msg7.out"});
}

}  // namespace
}  // namespace kri
