// AdminDesk, for the tests of the failed-mail administration: a fake host with the log in
// its in-memory database, the page's script name and a data folder of its own, and a call
// of the administration the way kriSendMail's "admin" mode makes it. One desk per case.
//
// Thread rules: one fixture per test, on the test's thread.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/four_char_code.h"
#include "support/failed_mail_records.h"
#include "support/fake_host.h"
#include "support/memory_database.h"
#include "support/scratch_folder.h"
#include "tags/failed_mail_admin.h"

namespace kri::test {

class AdminDesk {
 public:
    AdminDesk() : database(InstallMemoryDatabase(host)) {
        DefineLog(database);
        host.Cgi("SCRIPT_NAME", "/admin/mail.html").VirtualHost("shop.example").DataFolder("QV", folder.Path());
    }

    // Adds records for the message ids first, first + 1, ...
    void Seed(int count, long long first = 245173158541600) {
        for (int i = 0; i < count; ++i) database.Insert(kLogName, LogRecord(std::to_string(first + i)));
    }

    AdminDesk& Post(const std::vector<std::pair<std::string, std::string>>& fields) {
        for (const auto& [name, value] : fields) host.PostArg(name, value);
        return *this;
    }

    // Runs the administration once; the screen it wrote is in `html`.
    std::uint32_t Run() {
        KRIRequest request = host.Request(code::kTag);
        DatabaseHandle handle = 0;
        EXPECT_EQ(DatabaseOpen(request, kLogName.c_str(), code::kAccessShared, handle), code::kOk);
        KRIString output;
        const std::uint32_t result = AdministerFailedMail(request, output, handle);
        DatabaseClose(request, handle);
        html.assign(output.CStr(), output.Length());
        EXPECT_EQ(database.OpenHandles(), 0u);
        return result;
    }

    static std::size_t Count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    FakeHost host;
    MemoryDatabase& database;
    ScratchFolder folder;
    std::string html;
};

}  // namespace kri::test
