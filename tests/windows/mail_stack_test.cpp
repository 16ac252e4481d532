// The mail thread's stack on Windows. Wine reserves at least 1 MiB for every thread, so
// a mail stack too small for Windows would not overflow here: instead the whole
// delivery runs on a measured stack of the mail thread's size, and its peak use must
// leave half of that size free, for the system libraries of a real Windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "mail/email.h"
#include "mail/mail_request.h"
#include "platform/path.h"
#include "platform/thread.h"
#include "support/http_sink.h"
#include "support/scratch_folder.h"
#include "support/smtp_sink.h"

namespace kri {
namespace {

KRIString Text(const std::string& text) {
    return KRIString(text.data(), std::uint32_t(text.size()));
}

// Runs one message's whole delivery on the calling thread.
void RunEmail(void* email) { static_cast<KRIEmail*>(email)->Run(); }

TEST(MailThreadStack, DeliveryLeavesHalfTheStackFree) {
    struct Row {
        const char* name;
        bool refused;  // a refused message is also stored and reported
    };
    for (const Row row : {Row{"delivered", false}, Row{"refused, stored and reported", true}}) {
        test::SmtpSink smtp;
        test::HttpSink web;
        test::ScratchFolder logFolder;
        smtp.Refuse(row.refused);
        KRIMailRequest request(Text(logFolder.Path() + platform::kPathSeparator),
                               Text("http://" + web.Address() + "/shop/SendMail"));
        // By name, so that the resolver's share of the stack is measured too.
        request.SetMailServer(Text("localhost:" + std::to_string(smtp.Port())));
        request.SetFrom(Text("shop@example.com"));
        request.AddTo(Text("ann@example.com"));
        request.SetSubject(Text("Stack"));
        request.SetMessage(Text("Hello"));
        OutboxEntry entry;
        ASSERT_TRUE(request.Compose(entry)) << row.name;
        KRIEmail email(entry);
        const std::size_t peak =
            platform::MeasurePeakStackUse(&RunEmail, &email, KRIEmail::kStackBytes);
        std::printf("%s: mail thread stack %zu of %zu bytes\n", row.name, peak,
                    KRIEmail::kStackBytes);
        EXPECT_GT(peak, 0u) << row.name;
        EXPECT_LT(peak, KRIEmail::kStackBytes / 2) << row.name;
        if (row.refused) {
            EXPECT_TRUE(web.Received().WaitFor(1)) << row.name << ": the report went out";
            const std::vector<std::string> names = logFolder.Names();
            EXPECT_EQ(
                std::count_if(names.begin(), names.end(),
                              [](const std::string& name) { return name.rfind("msg", 0) == 0; }),
                1)
                << row.name << ": the message was kept";
        } else {
            EXPECT_TRUE(smtp.Received().WaitFor(1)) << row.name;
        }
    }
}

}  // namespace
}  // namespace kri
