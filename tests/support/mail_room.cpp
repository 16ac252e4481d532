#include "support/mail_room.h"

#include <filesystem>

#include "host/four_char_code.h"

namespace kri::test {

MailRoom::MailRoom() { Initialize(); }

std::uint32_t MailRoom::Initialize() {
    FakeHost host;
    KRIRequest start = host.Request(code::kInitialize);
    return module(start);
}

std::uint32_t MailRoom::Terminate() {
    KRIRequest stop = terminating.Request(code::kTerminate);
    return module(stop);
}

std::unique_ptr<FakeHost> MailRoom::Page() {
    auto host = std::make_unique<FakeHost>();
    host->Cgi("SCRIPT_NAME", "/shop/order.html")
        .VirtualHost(web.Address())
        .DataFolder("QV", data.Path() + "/")
        .ModuleFolder(moduleFolder.Path() + "/");
    ShareMemoryDatabase(*host, database);
    return host;
}

std::unique_ptr<FakeHost> MailRoom::MailTag() { return MailTag(smtp.Address()); }

std::unique_ptr<FakeHost> MailRoom::MailTag(const std::string& server) {
    auto host = Page();
    host->Tag("kriSendMail").Param("mailServer", server).Param("from", "shop@example.com");
    host->Param("to", "ann@example.com").Body("Hello");
    return host;
}

std::uint32_t MailRoom::Serve(FakeHost& host) const {
    KRIRequest request = host.Request(code::kTag);
    return module(request);
}

std::uint32_t MailRoom::Act(FakeHost& host) const {
    host.Action("SendMail");
    KRIRequest request = host.Request(code::kAction);
    return module(request);
}

std::uint32_t MailRoom::Deliver(const HttpSink::Request& report) {
    auto host = Page();
    for (const auto& [name, value] : report.fields) host->PostArg(name, value);
    return Act(*host);
}

std::vector<std::string> MailRoom::OutboxFiles() const {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(data.PathOf("outbox"), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".out") == 0) files.push_back(name);
    }
    return files;
}

std::vector<std::string> MailRoom::MessageFiles() const {
    std::vector<std::string> files;
    for (const std::string& name : data.Names())
        if (name.rfind("msg", 0) == 0) files.push_back(name);
    return files;
}

}  // namespace kri::test
