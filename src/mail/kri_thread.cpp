/*
 * Runs an object on a detached thread that owns and deletes it, so it must come from new.
 */
#include "mail/kri_thread.h"

#include "mail/mail_threads.h"
#include "platform/thread.h"

bool KRIThread::Start() {
    if (!kri::EnterMailThread()) return false;
    if (kri::platform::StartDetachedThread(&KRIThread::Entry, this, stackBytes_)) return true;
    kri::LeaveMailThread();
    return false;
}

void KRIThread::Entry(void* self) {
    auto* thread = static_cast<KRIThread*>(self);
    try {
        thread->Run();
    } catch (...) {
    }
    // Deleted before LeaveMailThread, so the destructor runs while the thread still counts as
    // entered.
    delete thread;
    kri::LeaveMailThread();
}
