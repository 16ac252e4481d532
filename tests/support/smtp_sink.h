// SmtpSink: a small SMTP server for the module's mail threads. It takes every message
// (HELO, MAIL FROM, RCPT TO, DATA, QUIT) and records the envelope and the data as they
// arrived, or refuses the sender with a 550 when told to, so a message fails and goes
// to the failed-mail log.
//
// Thread rules: as ThreadedServer; the recordings may be read from any thread.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "support/threaded_server.h"

namespace kri::test {

class SmtpSink : public ThreadedServer {
 public:
    struct Message {
        std::string from;                     // the MAIL FROM address, without <>
        std::vector<std::string> recipients;  // the RCPT TO addresses, in order
        std::string data;                     // the lines up to ".", each ended by CR LF
    };

    SmtpSink();
    ~SmtpSink() override;

    void Refuse(bool refuse) { refuse_ = refuse; }
    // Waits ms milliseconds before each greeting, as a slow server does.
    void DelayGreeting(int ms) { greetingDelayMs_ = ms; }
    Recordings<Message>& Received() { return received_; }

 private:
    void Serve(Connection& connection) override;
    bool ReceiveData(Connection& connection, Message& message);

    std::atomic<bool> refuse_{false};
    std::atomic<int> greetingDelayMs_{0};
    Recordings<Message> received_;
};

}  // namespace kri::test
