#include "support/mail_room.h"

#include "host/four_char_code.h"

namespace kri::test {

MailRoom::MailRoom() {
    FakeHost host;
    KRIRequest start = host.Request(code::kInitialize);
    module(start);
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

std::unique_ptr<FakeHost> MailRoom::MailTag() {
    auto host = Page();
    host->Tag("kriSendMail").Param("mailServer", smtp.Address()).Param("from", "shop@example.com");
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

std::vector<std::string> MailRoom::MessageFiles() const {
    std::vector<std::string> files;
    for (const std::string& name : data.Names())
        if (name.rfind("msg", 0) == 0) files.push_back(name);
    return files;
}

}  // namespace kri::test
