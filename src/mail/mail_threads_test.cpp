/*
 * Starts real mail threads and judges them by what the waits report. The tests never join or
 * delete a thread that started: a successful wait, or the count kept by the destructor, tells that
 * it is gone.
 */
#include "mail/mail_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "mail/kri_thread.h"

namespace {

// A thread that works until unloading asks it to stop.
class StopWatcher : public KRIThread {
 public:
    explicit StopWatcher(std::atomic<int>& ended) : KRIThread(65536), ended_(ended) {}
    // Counts at destruction, after Run has returned, so the count also shows that a started
    // thread's object was freed.
    ~StopWatcher() override { ++ended_; }

 protected:
    void Run() override {
        while (!kri::MailStopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

 private:
    std::atomic<int>& ended_;
};

class Thrower : public KRIThread {
 public:
    Thrower() : KRIThread(65536) {}

 protected:
    // An int is no std::exception, so only a catch-all handler can stop it.
    void Run() override { throw 42; }
};

// Between the two calls the test itself counts as a mail thread, so the 20 ms run out.
TEST(MailThreads, IdleWaitSeesThreadsEnd) {
    ASSERT_TRUE(kri::EnterMailThread());
    EXPECT_FALSE(kri::WaitForIdleMailThreads(20));
    kri::LeaveMailThread();
    EXPECT_TRUE(kri::WaitForIdleMailThreads(0));
}

TEST(MailThreads, AnEscapingExceptionEndsOnlyItsThread) {
    auto* thread = new Thrower;
    ASSERT_TRUE(thread->Start());
    EXPECT_TRUE(kri::WaitForIdleMailThreads(5000));
}

// The stop request lasts for the rest of the process, so it is tested in a child.
TEST(MailThreadsDeathTest, UnloadingStopsRunningThreadsAndRefusesNewOnes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code names the failed step, 1 to 4. The late thread never started, so the test
    // still owns it and deletes it.
    EXPECT_EXIT(
        {
            std::atomic<int> ended{0};
            for (int i = 0; i < 4; ++i)
                if (!(new StopWatcher(ended))->Start()) std::exit(1);
            if (kri::WaitForIdleMailThreads(50)) std::exit(2);
            if (!kri::WaitForMailThreads(5000) || ended != 4) std::exit(3);
            auto* late = new StopWatcher(ended);
            if (late->Start()) std::exit(4);
            delete late;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
