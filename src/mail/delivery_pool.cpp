#include "mail/delivery_pool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <new>
#include <set>
#include <vector>

#include "mail/outbox.h"
#include "platform/thread.h"

namespace kri {
namespace {

// One message waiting or being delivered.
struct Job {
    KRIString logFolder;
    KRIString path;                   // the outbox file; empty for a message held in memory
    std::unique_ptr<KRIEmail> email;  // the message held in memory
    std::uint32_t bytes = 0;          // its data's size
};

struct Slot {
    platform::ThreadHandle thread;  // valid from the start until it is joined
    bool running = false;           // started and not yet done with the pool
};

struct PathOrder {
    bool operator()(const KRIString& a, const KRIString& b) const { return a.Compare(b) == kLess; }
};

void WorkerMain(void* slot);

class Pool {
 public:
    Handed HandStored(const KRIString& logFolder, const KRIString& path) {
        std::lock_guard<std::mutex> hold(lock_);
        if (stopping_) return Handed::kWaiting;
        if (queue_.size() >= kMaxQueuedMessages) {
            AddRescan(logFolder);
        } else if (known_.insert(path).second) {
            queue_.push_back(Job{logFolder, path, nullptr, 0});
        }
        return EnsureWorker() ? Handed::kStarted : Handed::kWaiting;
    }

    Handed HandUnstored(std::unique_ptr<KRIEmail> email) {
        std::lock_guard<std::mutex> hold(lock_);
        const std::uint32_t bytes = email->DataBytes();
        if (stopping_ || unstoredCount_ >= kMaxUnstoredMessages ||
            bytes > kMaxUnstoredBytes - unstoredBytes_)
            return Handed::kRefused;
        queue_.push_back(Job{KRIString(), KRIString(), std::move(email), bytes});
        ++unstoredCount_;
        unstoredBytes_ += bytes;
        if (EnsureWorker()) return Handed::kStarted;
        ForgetUnstored(queue_.back());
        queue_.pop_back();
        return Handed::kRefused;
    }

    void Resume(const KRIString& logFolder) {
        std::lock_guard<std::mutex> hold(lock_);
        if (stopping_ || logFolder.IsEmpty() || Contains(resumed_, logFolder)) return;
        resumed_.push_back(logFolder);
        AddRescan(logFolder);
        EnsureWorker();
    }

    bool WaitIdle(std::uint32_t ms) {
        std::unique_lock<std::mutex> hold(lock_);
        return changed_.wait_for(hold, std::chrono::milliseconds(ms),
                                 [&] { return queue_.empty() && rescans_.empty() && busy_ == 0; });
    }

    bool Stop(std::uint32_t ms, std::uint32_t& dropped) {
        std::unique_lock<std::mutex> hold(lock_);
        stopping_ = true;
        work_.notify_all();
        const bool ended =
            changed_.wait_for(hold, std::chrono::milliseconds(ms), [&] { return running_ == 0; });
        for (Slot& slot : slots_)
            if (!slot.running) platform::JoinThread(slot.thread);
        dropped = 0;
        for (const Job& job : queue_) {
            if (!job.path.IsEmpty()) continue;
            ForgetUnstored(job);
            ++dropped;
        }
        // Every container gives its blocks back: the host may drop its allocator.
        queue_.clear();
        known_.clear();
        std::vector<KRIString>().swap(rescans_);
        std::vector<KRIString>().swap(resumed_);
        return ended;
    }

    void Restart() {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = false;
    }

    std::uint32_t Running() {
        std::lock_guard<std::mutex> hold(lock_);
        return running_;
    }

    // For a pool thread: the next job, waiting for one while there is none. False when
    // the thread is to end (the pool stops, or it found no work for a while); the slot
    // is then released.
    bool Take(Job& job, Slot& slot) {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            if (stopping_) return Leave(slot);
            if (!queue_.empty()) {
                job = std::move(queue_.front());
                queue_.pop_front();
                ++busy_;
                return true;
            }
            if (!rescans_.empty()) {
                Rescan(hold);
                continue;
            }
            ++idle_;
            const bool woken = work_.wait_for(hold, std::chrono::milliseconds(kIdleLingerMs), [&] {
                return stopping_ || !queue_.empty() || !rescans_.empty();
            });
            --idle_;
            if (!woken) return Leave(slot);
        }
    }

    // For a pool thread: the job taken last is done.
    void Finish(const Job& job) {
        std::lock_guard<std::mutex> hold(lock_);
        if (job.path.IsEmpty()) {
            ForgetUnstored(job);
        } else {
            known_.erase(job.path);
        }
        if (busy_ > 0) --busy_;
        changed_.notify_all();
    }

    // For a pool thread whose work failed beyond its job (memory ran out): it ends.
    void Abandon(Slot& slot) {
        std::lock_guard<std::mutex> hold(lock_);
        if (slot.running) Leave(slot);
    }

 private:
    static bool Contains(const std::vector<KRIString>& folders, const KRIString& folder) {
        return std::find(folders.begin(), folders.end(), folder) != folders.end();
    }

    void AddRescan(const KRIString& logFolder) {
        if (!Contains(rescans_, logFolder)) rescans_.push_back(logFolder);
        work_.notify_one();
    }

    void ForgetUnstored(const Job& job) {
        if (unstoredCount_ > 0) --unstoredCount_;
        unstoredBytes_ -= std::min(unstoredBytes_, job.bytes);
    }

    // Reads the outbox of one folder waiting for a rescan, without the lock, and queues
    // what is not queued or being delivered yet, up to the queue's bound.
    void Rescan(std::unique_lock<std::mutex>& hold) {
        const KRIString folder = rescans_.back();
        rescans_.pop_back();
        ++busy_;
        hold.unlock();
        // The files being delivered are listed too; the rest fill the queue.
        const std::size_t limit = kMaxQueuedMessages + kDeliveryThreads;
        std::vector<KRIString> paths;
        try {
            paths = ListOutbox(folder, limit);
        } catch (...) {
            // Out of memory: the messages stay on disk for the next start.
        }
        hold.lock();
        --busy_;
        if (paths.size() == limit) AddRescan(folder);
        for (const KRIString& path : paths) {
            if (stopping_) break;
            if (queue_.size() >= kMaxQueuedMessages) {
                AddRescan(folder);
                break;
            }
            if (known_.insert(path).second) queue_.push_back(Job{folder, path, nullptr, 0});
        }
        changed_.notify_all();
    }

    // Makes sure a thread will come to the waiting work: wakes an idle one, or starts a
    // new one while fewer than kDeliveryThreads run. False when no thread runs and none
    // could be started.
    bool EnsureWorker() {
        if (stopping_) return running_ > 0;
        const std::size_t pending = queue_.size() + rescans_.size();
        if (idle_ >= pending) {
            work_.notify_one();
            return true;
        }
        if (running_ >= kDeliveryThreads) return true;
        for (Slot& slot : slots_) {
            if (slot.running) continue;
            // A thread that ended is joined before its slot is used again; it has left
            // the pool, so the join waits only for the end of its return.
            platform::JoinThread(slot.thread);
            slot.thread = platform::StartThread(WorkerMain, &slot, KRIEmail::kStackBytes);
            if (!slot.thread.IsValid()) break;
            slot.running = true;
            ++running_;
            return true;
        }
        return running_ > 0;
    }

    bool Leave(Slot& slot) {
        slot.running = false;
        --running_;
        changed_.notify_all();
        return false;
    }

    std::mutex lock_;
    std::condition_variable work_;     // work came, or the pool stops
    std::condition_variable changed_;  // a job or a thread ended
    std::list<Job> queue_;
    std::set<KRIString, PathOrder> known_;  // outbox files queued or being delivered here
    std::vector<KRIString> rescans_;        // log folders whose outbox holds unqueued messages
    std::vector<KRIString> resumed_;        // log folders resumed since the start
    Slot slots_[kDeliveryThreads];
    std::uint32_t running_ = 0;  // threads started and not yet done with the pool
    std::uint32_t idle_ = 0;     // of them, those waiting for work
    std::uint32_t busy_ = 0;     // jobs and rescans under way
    std::uint32_t unstoredCount_ = 0;
    std::uint32_t unstoredBytes_ = 0;
    bool stopping_ = false;
};

// Built in static storage and never destroyed: the module's statics are torn down at
// unload, and a thread that outlived the stop's bound must still find its pool.
Pool& ThePool() {
    alignas(Pool) static unsigned char storage[sizeof(Pool)];
    static Pool* pool = new (storage) Pool;
    return *pool;
}

void Deliver(Job& job) {
    std::unique_ptr<KRIEmail> email =
        job.email ? std::move(job.email) : KRIEmail::FromOutbox(job.path, job.logFolder);
    if (email) email->Run();
}

void WorkerMain(void* argument) {
    Slot& slot = *static_cast<Slot*>(argument);
    Pool& pool = ThePool();
    try {
        Job job;
        while (pool.Take(job, slot)) {
            try {
                Deliver(job);
            } catch (...) {
                // Out of memory in one delivery: the message stays in the outbox.
            }
            pool.Finish(job);
            job = Job();
        }
    } catch (...) {
        pool.Abandon(slot);
    }
}

}  // namespace

Handed HandStoredMessage(const KRIString& logFolder, const KRIString& path) {
    return ThePool().HandStored(logFolder, path);
}

Handed HandUnstoredMessage(std::unique_ptr<KRIEmail> email) {
    return ThePool().HandUnstored(std::move(email));
}

void ResumeOutbox(const KRIString& logFolder) { ThePool().Resume(logFolder); }

bool WaitForIdleDelivery(std::uint32_t ms) { return ThePool().WaitIdle(ms); }

bool StopDelivery(std::uint32_t ms, std::uint32_t& dropped) { return ThePool().Stop(ms, dropped); }

void RestartDelivery() { ThePool().Restart(); }

std::uint32_t DeliveryThreadsRunning() { return ThePool().Running(); }

}  // namespace kri
