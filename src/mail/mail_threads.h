// The stop and start of the module's mail work, and the settings its threads share.
// 'MTrm' stops it: every wait of a delivery or a report is cut short, the delivery pool
// (delivery_pool.h) takes no new work, and the stop waits, within a bound, until no
// thread of the pool runs, so that the module's code is never unloaded under one.
// Deliveries cut short stay in the outbox. 'MIni' starts it again.
//
// The time limits are process-wide: the wait for a name lookup and for a connection,
// for a server to take more of what is sent, and for one server reply (tests set less),
// and the first pause between attempts to deliver a status report.
//
// Thread rules: every function may be called from any thread.
#pragma once

#include <cstdint>

#include "net/connection_limits.h"

namespace kri {

// Whether the mail work is stopped: waits for a server end at once, new deliveries do
// not start.
bool MailStopRequested();

// For unloading ('MTrm'): cuts every network wait of the mail threads short
// (kri::platform::CancelNetworkWaits) and every pause between report attempts, then
// waits up to ms milliseconds for them to end. True when none runs any more. dropped,
// when given, gets the count of messages held in memory (not in the outbox) that were
// given up. The cut holds until ResumeMailThreads.
bool WaitForMailThreads(std::uint32_t ms, std::uint32_t* dropped = nullptr);

// For 'MIni': undoes a stop, so that mail is delivered again.
void ResumeMailThreads();

// Waits up to ms milliseconds until every message handed to the mail threads is settled,
// without asking them to stop. True when that is so.
bool WaitForIdleMailThreads(std::uint32_t ms);

// The first three are the connections' own limits (net/connection_limits.h): the
// longest name lookup and connect, the longest a server may take nothing we send, and
// the longest wait for one server reply.
struct MailTimings {
    std::uint32_t connectTimeoutMs = ConnectionLimits{}.connectMs;
    std::uint32_t sendTimeoutMs = ConnectionLimits{}.sendMs;
    std::uint32_t replyTimeoutMs = ConnectionLimits{}.replyMs;
    std::uint32_t reportRetryPauseMs = 2000;  // before the 2nd report attempt; doubles after
};

MailTimings CurrentMailTimings();
// For tests and tools: shorter limits than a real server needs.
void SetMailTimings(const MailTimings& timings);

}  // namespace kri
