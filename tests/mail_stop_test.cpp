// Stopping and starting the module with mail under way, through the loaded module: 'MTrm'
// returns within its bound with no mail thread left and every message on disk, also
// when the module is unloaded right after it (in a child process, which must end
// cleanly); 'MIni' afterwards resumes what waited and delivers again; and the threads
// a stalled mail server holds stay within the pool's bound.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/four_char_code.h"
#include "support/mail_room.h"
#include "support/process_threads.h"
#include "support/silent_server.h"
#include "support/waits.h"

namespace kri {
namespace {

using test::MailRoom;
using test::Eventually;
using test::kQuietWhile;

// The pool's bound, and a margin for the threads the system starts on its own (a
// resolver's, Wine's).
constexpr std::size_t kDeliveryThreads = 16;
constexpr std::size_t kSystemThreads = 4;
// Messages sent to a stalled server: many times the pool's bound, so most must wait.
constexpr int kStalledMessages = 300;

void SendTo(MailRoom& room, const std::string& server, int count) {
    for (int i = 0; i < count; ++i) {
        auto host = room.MailTag(server);
        host->Param("subject", "Order " + std::to_string(i));
        ASSERT_EQ(room.Serve(*host), code::kOk) << i;
    }
}

TEST(MailStop, TerminateEndsEveryMailThreadAndKeepsEveryMessage) {
    MailRoom room;
    test::SilentServer silent;
    // What the module holds of the host's allocator while it is stopped.
    EXPECT_EQ(room.Terminate(), code::kOk);
    const std::size_t blocks = test::FakeAllocator::Instance().LiveBlocks();
    EXPECT_EQ(room.Initialize(), code::kOk);
    const std::size_t threads = test::ProcessThreadCount();
    SendTo(room, silent.Address(), kStalledMessages);
    EXPECT_TRUE(Eventually([&] { return silent.Connections() == kDeliveryThreads; }));
    EXPECT_LE(test::ProcessThreadCount(), threads + kDeliveryThreads + kSystemThreads)
        << kStalledMessages << " messages to a stalled server hold the pool's threads, no more";

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(room.Terminate(), code::kOk);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(room.terminating.LogLines(), std::vector<std::string>{});
    EXPECT_LE(test::ProcessThreadCount(), threads) << "no thread of the module runs after 'MTrm'";
    EXPECT_EQ(room.OutboxFiles().size(), std::size_t(kStalledMessages))
        << "every message is on disk";
    EXPECT_TRUE(room.MessageFiles().empty()) << "none was taken for failed";
    EXPECT_EQ(test::FakeAllocator::Instance().LiveBlocks(), blocks)
        << "nothing of the host's allocator is held after 'MTrm'";
    EXPECT_EQ(silent.Connections(), kDeliveryThreads);
}

TEST(MailStop, InitializeAfterTerminateResumesWhatWaitedAndDelivers) {
    MailRoom room;
    EXPECT_EQ(room.Terminate(), code::kOk);
    // A message served while the module is stopped waits in the outbox.
    EXPECT_EQ(room.Serve(*room.MailTag()), code::kOk);
    EXPECT_EQ(room.OutboxFiles().size(), 1u);
    EXPECT_FALSE(room.smtp.Received().WaitFor(1, kQuietWhile));

    EXPECT_EQ(room.Initialize(), code::kOk);
    // The first message after the start takes the one that waited along.
    auto host = room.MailTag();
    host->Param("subject", "After the start");
    EXPECT_EQ(room.Serve(*host), code::kOk);
    EXPECT_TRUE(room.smtp.Received().WaitFor(2));
    EXPECT_TRUE(Eventually([&] { return room.OutboxFiles().empty(); }));
    EXPECT_EQ(room.smtp.Received().All().size(), 2u);
}

TEST(MailStop, AMessageNothingWillSendIsRefusedToThePage) {
    MailRoom room;
    EXPECT_EQ(room.Terminate(), code::kOk);
    // No data folder: the message could only wait in memory, and nothing takes it now.
    auto host = room.MailTag();
    host->Fail(code::kResolveDataFolder);
    EXPECT_EQ(room.Serve(*host), code::kUnknownError);
    ASSERT_EQ(host->Errors().size(), 1u);
    EXPECT_EQ(host->Errors()[0].first, "The mail could not be sent.");
    ASSERT_EQ(host->LogLines().size(), 1u);
    EXPECT_EQ(host->LogLines()[0].rfind("kriSendMail: a message was refused: ", 0), 0u)
        << host->LogLines()[0];
    EXPECT_EQ(room.Initialize(), code::kOk);
}

// The child process of the unload test: tests/unload_probe.cpp, whose path the build gives.
TEST(MailStop, UnloadingRightAfterTerminateEndsCleanly) {
    const char* probe = QUILLET_UNLOAD_PROBE;
    const char* module = std::getenv("QUILLET_MODULE");
    ASSERT_NE(module, nullptr);
    test::SilentServer silent;
    test::ScratchFolder data;
    EXPECT_EQ(test::RunProgram({probe, module, silent.Address(), data.Path(),
                                std::to_string(kStalledMessages)}),
              0);
    EXPECT_EQ(silent.Connections(), kDeliveryThreads);
    std::size_t waiting = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(data.PathOf("outbox"), error))
        waiting += entry.path().extension() == ".out";
    EXPECT_EQ(waiting, std::size_t(kStalledMessages)) << "every message is on disk";
}

}  // namespace
}  // namespace kri
