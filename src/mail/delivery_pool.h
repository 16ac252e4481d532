// The delivery pool: the few threads that deliver the module's mail. The tag writes a
// message to the outbox (outbox.h) and hands it here by its path; at most
// kDeliveryThreads threads take the messages one after another, so a flood of posts or
// a mail server that stalls holds a bounded number of threads and connections while the
// other messages wait on disk. A thread that finds no work for kIdleLingerMs ends; the
// next message starts one again.
//
// 16 threads: a delivery mostly waits for its server, so a few threads keep a fast
// server busy (16 deliver 1.4 to 2.2 times as fast as 15 msmtp processes at once on a
// 15-core machine, scripts/bench-mail), while mail servers commonly admit 10 to 50
// connections from one client, and each thread costs a 64 KB stack.
//
// The paths of waiting messages are kept in memory up to kMaxQueuedMessages; beyond
// that the pool reads the outbox folder again once the queue has run dry, and it reads
// it after every start, at the first message sent through a log folder or the first
// status report received for it (ResumeOutbox), so messages left by an earlier run go
// out too. A message that could not be written to the outbox waits in memory, within
// kMaxUnstoredMessages and kMaxUnstoredBytes.
//
// Stopping (for 'MTrm') refuses new work, waits for the threads to end, joins them, and
// gives back every block the pool took, so nothing of the host's allocator is held
// afterwards. The outbox keeps every message that was not finished.
//
// Thread rules: every function may be called from any thread.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text_string.h"
#include "mail/email.h"

namespace kri {

inline constexpr std::uint32_t kDeliveryThreads = 16;
inline constexpr std::uint32_t kIdleLingerMs = 10000;
inline constexpr std::uint32_t kMaxQueuedMessages = 1000;
inline constexpr std::uint32_t kMaxUnstoredMessages = 64;
inline constexpr std::uint32_t kMaxUnstoredBytes = 16u << 20;

enum class Handed {
    kStarted,  // a delivery thread will take it
    kWaiting,  // no delivery thread could start now (or the pool is stopped); it waits
               // in the outbox for the next message or the next start
    kRefused,  // a message held in memory that no thread will take: it is dropped
};

// Hands over the message whose outbox file, in the outbox of logFolder, is at path.
Handed HandStoredMessage(const KRIString& logFolder, const KRIString& path);

// Hands over a message that could not be written to the outbox.
Handed HandUnstoredMessage(std::unique_ptr<KRIEmail> email);

// Queues every message the outbox of logFolder holds, the first time after a start that
// the folder is named; later calls do nothing.
void ResumeOutbox(const KRIString& logFolder);

// Waits up to ms milliseconds until no message waits and none is being delivered. True
// when that is so.
bool WaitForIdleDelivery(std::uint32_t ms);

// Refuses new work, wakes the idle threads and waits up to ms milliseconds for every
// thread to end (the caller first asks running deliveries to stop, mail_threads.h),
// joins the threads that ended and forgets every waiting message. dropped gets the
// count of messages held in memory that were forgotten. True when no thread runs.
bool StopDelivery(std::uint32_t ms, std::uint32_t& dropped);

// Takes work again after StopDelivery.
void RestartDelivery();

// The threads of the pool that are running now.
std::uint32_t DeliveryThreadsRunning();

}  // namespace kri
