// KRIThread: a unit of background work that runs on a detached thread of its own and
// owns itself: Start hands the object to the new thread, which calls Run and then
// destroys the object. An exception escaping Run is caught and dropped. Every started
// thread is counted in the mail thread register (mail_threads.h) until its object is
// destroyed, so unloading can wait for it.
//
// Thread rules: construct and Start on one thread; after a successful Start the object
// belongs to the new thread and nobody else may touch it.
#pragma once

#include <cstddef>

#include "foundation/kri_object.h"

class KRIThread : public KRIObject {
 public:
    explicit KRIThread(std::size_t stackBytes) : stackBytes_(stackBytes) {}
    ~KRIThread() override = default;
    KRIThread(const KRIThread&) = delete;
    KRIThread& operator=(const KRIThread&) = delete;

    // Starts the thread once the object is fully built. False when no thread could be
    // started (or the module is being unloaded); the object then still belongs to the
    // caller.
    bool Start();

 protected:
    virtual void Run() = 0;

 private:
    static void Entry(void* self);

    const std::size_t stackBytes_;
};
