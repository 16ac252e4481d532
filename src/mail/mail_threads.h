// The register of running mail threads and the settings they share. Every mail thread
// is counted in before it starts and out when it ends, so that unloading the module can
// ask the threads to stop and wait, within a bound, until none runs: the module's code
// must never be unloaded under a running thread. A thread looks at the stop request
// between the steps of its work and while it waits for a server.
//
// The time limits are process-wide: the wait for a name lookup and for a connection,
// for a server to take more of what is sent, and for one server reply (tests set less),
// and the first pause between attempts to deliver a status report.
//
// Thread rules: every function may be called from any thread.
#pragma once

#include <cstdint>

namespace kri {

// Counts a mail thread in. False, counting nothing, once a stop was requested: no new
// thread may start while the module is being unloaded.
bool EnterMailThread();

// Counts a mail thread out; the last one wakes the waiters.
void LeaveMailThread();

// Whether unloading asked the mail threads to stop.
bool MailStopRequested();

// Waits up to ms milliseconds for every mail thread to end, without asking them to
// stop. True when none runs.
bool WaitForIdleMailThreads(std::uint32_t ms);

// For unloading ('MTrm'): asks every mail thread to stop at its next step, cuts every
// network wait short, then waits up to ms milliseconds for them to end. True when none
// runs. The cut holds until kri::platform::ResumeNetworkWaits.
bool WaitForMailThreads(std::uint32_t ms);

struct MailTimings {
    std::uint32_t connectTimeoutMs = 30000;   // the longest name lookup, and connect
    std::uint32_t sendTimeoutMs = 60000;      // the longest a server may take nothing we send
    std::uint32_t replyTimeoutMs = 60000;     // the longest wait for one server reply
    std::uint32_t reportRetryPauseMs = 2000;  // before the 2nd report attempt; doubles after
};

MailTimings CurrentMailTimings();
// For tests and tools: shorter limits than a real server needs.
void SetMailTimings(const MailTimings& timings);

}  // namespace kri
