// MailRoom: what a test of kriSendMail through the loaded module works with: the module
// (initialised once), a failed-mail log database shared by every request, the module's
// data folder and module folder, an SMTP sink as the mail server and a web server sink
// where the mail threads' status reports arrive. Each request is a fresh FakeHost set up
// as the page /shop/order.html on the web sink's address.
//
// Thread rules: one room per test, on the test's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/fake_host.h"
#include "support/http_sink.h"
#include "support/loaded_module.h"
#include "support/memory_database.h"
#include "support/scratch_folder.h"
#include "support/smtp_sink.h"

namespace kri::test {

class MailRoom {
 public:
    MailRoom();

    // A host for one request of the page; script it, then Serve or Act it.
    std::unique_ptr<FakeHost> Page();
    // A kriSendMail tag on the page with the sink (or server) as its mailServer, a from,
    // a to and the body "Hello".
    std::unique_ptr<FakeHost> MailTag();
    std::unique_ptr<FakeHost> MailTag(const std::string& server);
    // The tag request; the action request ('MAct' for "SendMail").
    std::uint32_t Serve(FakeHost& host) const;
    std::uint32_t Act(FakeHost& host) const;
    // Hands a status report the web sink received to the module's action.
    std::uint32_t Deliver(const HttpSink::Request& report);
    // 'MTrm' and 'MIni' as a server sends them, each with a host of its own; the
    // terminating host is kept for its log lines.
    std::uint32_t Terminate();
    std::uint32_t Initialize();

    // The message files of the data folder, and the messages waiting in its outbox.
    std::vector<std::string> MessageFiles() const;
    std::vector<std::string> OutboxFiles() const;

    FakeHost terminating;

    LoadedModule module;
    MemoryDatabase database;
    ScratchFolder data, moduleFolder;
    SmtpSink smtp;
    HttpSink web;
};

}  // namespace kri::test
