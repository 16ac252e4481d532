// kriSendMail's "sendMail" mode through the loaded module, delivering to a real SMTP peer
// on 127.0.0.1: what the message carries (headers, recipients, body, date, attachments),
// which mail server it goes to, and what is refused before any mail thread starts.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "host/four_char_code.h"
#include "support/mail_room.h"
#include "support/silent_server.h"
#include "support/waits.h"

namespace kri {
namespace {

using test::FakeHost;
using test::MailRoom;
using test::SmtpSink;
using test::kQuietWhile;

const std::string kNowhere = "127.0.0.1:1";  // a port no test listens on

struct Request {
    FakeHost::Pairs params;  // "$smtp" stands for the sink's address
    FakeHost::Pairs prefs;
    std::string body = "Hello";
};

std::unique_ptr<FakeHost> TagHost(MailRoom& room, const Request& r) {
    auto host = room.Page();
    host->Tag("kriSendMail").Body(r.body);
    for (auto [name, value] : r.params)
        host->Param(name, value == "$smtp" ? room.smtp.Address() : value);
    for (auto [key, value] : r.prefs)
        host->Preference(key, value == "$smtp" ? room.smtp.Address() : value);
    return host;
}

// The value of a header line of the message data ("" when there is none).
std::string Header(const std::string& data, const std::string& name) {
    const std::string wanted = name + ": ";
    std::size_t at = data.rfind(wanted, 0) == 0 ? 0 : data.find("\r\n" + wanted);
    if (at == std::string::npos) return "";
    if (at != 0) at += 2;
    const std::size_t start = at + wanted.size();
    return data.substr(start, data.find("\r\n", start) - start);
}

TEST(SendMailTag, WhatTheMessageCarries) {
    struct Case {
        const char* name;
        Request request;
        std::vector<std::string> contains;
        std::vector<std::string> recipients;
        std::string dateEnd;
    };
    const Case cases[] = {
        {"a plain message",
         {{{"mailServer", "$smtp"}, {"from", "s@x"}, {"to", "r@x"}, {"subject", "Hi"}}, {}},
         {"Subject: Hi\r\n", "From: s@x\r\n", "To: r@x\r\n", "\r\n\r\nHello\r\n"},
         {"r@x"},
         " GMT"},
        {"recipients in order, a blank one left out",
         {{{"mailServer", "$smtp"},
           {"from", "s@x"},
           {"to", "a@x"},
           {"to", "  "},
           {"to", "b@x"},
           {"to", "c@x"},
           {"cc", "d@x"},
           {"bcc", "e@x"}},
          {}},
         {"To: a@x,b@x,c@x\r\n", "CC: d@x\r\n"},
         {"a@x", "b@x", "c@x", "d@x", "e@x"},
         " GMT"},
        {"line ends made uniform",
         {{{"mailServer", "$smtp"}, {"from", "s@x"}, {"to", "r@x"}}, {}, "one\ntwo\r\nthree\rfour"},
         {"\r\none\r\ntwo\r\nthree\r\nfour\r\n"},
         {"r@x"},
         " GMT"},
        {"offset 12",
         {{{"mailServer", "$smtp"}, {"from", "s@x"}, {"to", "r@x"}, {"gmtOffset", "12"}}, {}},
         {},
         {"r@x"},
         " +1200"},
        {"offset -12",
         {{{"mailServer", "$smtp"}, {"from", "s@x"}, {"to", "r@x"}, {"gmtOffset", "-12"}}, {}},
         {},
         {"r@x"},
         " -1200"},
        {"no number takes the preferred offset",
         {{{"mailServer", "$smtp"}, {"from", "s@x"}, {"to", "r@x"}, {"gmtOffset", "abc"}},
          {{"returnGMTOffsetByDefault", "on"}, {"gmtOffset", "5.5"}}},
         {},
         {"r@x"},
         " +0530"},
        {"always the stored server",
         {{{"mailServer", kNowhere}, {"from", "s@x"}, {"to", "r@x"}},
          {{"useMailServerName", "ALWAYS"}, {"mailServerName", "$smtp"}}},
         {},
         {"r@x"},
         " GMT"},
        {"by default without the parameter",
         {{{"from", "s@x"}, {"to", "r@x"}},
          {{"useMailServerName", "By default"}, {"mailServerName", "$smtp"}}},
         {},
         {"r@x"},
         " GMT"},
        {"by default, the parameter first",
         {{{"mailServer", "$smtp"}, {"from", "s@x"}, {"to", "r@x"}},
          {{"useMailServerName", "byDefault"}, {"mailServerName", kNowhere}}},
         {},
         {"r@x"},
         " GMT"},
        {"an attachment of data",
         {{{"mailServer", "$smtp"}, {"from", "s@x"}, {"to", "r@x"}, {"attachmentData", "hello"}},
          {}},
         {"MIME-Version: 1.0\r\n",
          "Content-Type: multipart/mixed; boundary=\"Krivane_MIME_Multipart_Delimiter\"",
          "Content-Disposition: attachment; filename=\"hello\"\r\n\r\naGVsbG8=\r\n",
          "--Krivane_MIME_Multipart_Delimiter--\r\n"},
         {"r@x"},
         " GMT"},
        {"an attachment from the module folder",
         {{{"mailServer", "$smtp"},
           {"from", "s@x"},
           {"to", "r@x"},
           {"attachmentFileLocation", "files/a.txt"}},
          {}},
         {"Content-Type: application/octet-stream; name=\"a.txt\"", "\r\n\r\nYWJj\r\n"},
         {"r@x"},
         " GMT"},
    };
    for (const Case& c : cases) {
        MailRoom room;
        std::filesystem::create_directory(room.moduleFolder.PathOf("files"));
        room.moduleFolder.Write("files/a.txt", "abc");
        auto host = TagHost(room, c.request);
        EXPECT_EQ(room.Serve(*host), code::kOk) << c.name;
        EXPECT_EQ(host->Output(), "") << c.name;
        ASSERT_TRUE(room.smtp.Received().WaitFor(1)) << c.name;
        const SmtpSink::Message sent = room.smtp.Received().All().at(0);
        for (const std::string& part : c.contains)
            EXPECT_NE(sent.data.find(part), std::string::npos) << c.name << ": " << part << "\n"
                                                               << sent.data;
        EXPECT_EQ(sent.recipients, c.recipients) << c.name;
        EXPECT_EQ(sent.from, "s@x") << c.name;
        const std::string date = Header(sent.data, "Date");
        EXPECT_EQ(date.substr(date.size() - c.dateEnd.size()), c.dateEnd) << c.name << ": " << date;
        EXPECT_EQ(sent.data.find("e@x"), std::string::npos) << c.name << ": bcc is in no header";
        EXPECT_TRUE(host->Errors().empty()) << c.name;
    }
}

// What the mail server received from the room's mail tag with one attachmentFileLocation,
// and the lines the module logged meanwhile.
struct Sent {
    std::string data;
    std::vector<std::string> log;
};

Sent SendWithLocation(MailRoom& room, const std::string& location, const char* name) {
    auto host = room.MailTag();
    host->Param("attachmentFileLocation", location);
    const std::size_t before = room.smtp.Received().All().size();
    EXPECT_EQ(room.Serve(*host), code::kOk) << name;
    if (!room.smtp.Received().WaitFor(before + 1)) {
        ADD_FAILURE() << name << ": no message arrived";
        return {};
    }
    return {room.smtp.Received().All().back().data, host->LogLines()};
}

TEST(SendMailTag, AttachmentsThatAreLeftOut) {
    const std::string leftOut =
        "kriSendMail: an attachmentFileLocation that leaves the module folder (an absolute "
        "location or one "
        "with a \"..\" segment) was left out of the message.";
    MailRoom room;
    std::filesystem::create_directory(room.moduleFolder.PathOf("files"));
    room.moduleFolder.Write("files/a.txt", "secret");
    room.data.Write("outside.txt", "secret");
    const std::string outsideName = room.data.Path().substr(room.data.Path().rfind('/') + 1);
    struct Case {
        const char* name;
        std::string location;
        bool logged;
    } cases[] = {
        {"a missing file", "files/none.txt", false},
        {"a folder", "files", false},
        {"a NUL after a file's name", std::string("files/a.txt\0", 12), false},
        {"a NUL inside a file's name", std::string("files/a.txt\0.gone", 17), false},
        {"the module folder's parent through a folder", "files/..", true},
        {"a climb out of the module folder", "../" + outsideName + "/outside.txt", true},
        {"a climb with backslashes", "files\\..\\..\\" + outsideName + "\\outside.txt", true},
        {"an absolute location", room.data.PathOf("outside.txt"), true},
    };
    for (const Case& c : cases) {
        const Sent sent = SendWithLocation(room, c.location, c.name);
        EXPECT_EQ(sent.data.find("Content-Disposition"), std::string::npos) << c.name;
        EXPECT_EQ(sent.data.find("c2VjcmV0"), std::string::npos)
            << c.name << ": the secret stays home";
        EXPECT_EQ(sent.log,
                  c.logged ? std::vector<std::string>{leftOut} : std::vector<std::string>{})
            << c.name;
    }
}

// A link in the module folder is followed before the file is attached: a link to a file
// or a folder outside the module folder attaches nothing and is logged, a link inside
// attaches its file.
TEST(SendMailTag, LinksAreFollowedBeforeAttaching) {
    const std::string leftOut =
        "kriSendMail: an attachmentFileLocation that could not be read inside the module "
        "folder (a link to a file outside it, or a file the server may not read) was left out "
        "of the message.";
    MailRoom room;
    std::filesystem::create_directory(room.moduleFolder.PathOf("files"));
    room.moduleFolder.Write("files/a.txt", "abc");
    room.data.Write("outside.txt", "secret");
    std::error_code error;
    std::filesystem::create_symlink(room.moduleFolder.PathOf("files/a.txt"),
                                    room.moduleFolder.PathOf("files/inside.txt"), error);
    if (error) GTEST_SKIP() << "the system makes no symbolic links here";
    std::filesystem::create_symlink(room.data.PathOf("outside.txt"),
                                    room.moduleFolder.PathOf("files/out.txt"));
    std::filesystem::create_directory_symlink(room.data.Path(), room.moduleFolder.PathOf("data"));
    struct Case {
        const char* name;
        std::string location;
        const char* attached;  // the Base64 of what is attached, or nullptr
    } cases[] = {
        {"a link to a file inside", "files/inside.txt", "YWJj"},
        {"a link to a file outside", "files/out.txt", nullptr},
        {"a link to a folder outside", "data/outside.txt", nullptr},
    };
    for (const Case& c : cases) {
        const Sent sent = SendWithLocation(room, c.location, c.name);
        EXPECT_EQ(sent.data.find("c2VjcmV0"), std::string::npos)
            << c.name << ": the secret stays home";
        if (c.attached) {
            EXPECT_NE(sent.data.find(std::string("\r\n\r\n") + c.attached + "\r\n"),
                      std::string::npos)
                << c.name;
            EXPECT_TRUE(sent.log.empty()) << c.name;
        } else {
            EXPECT_EQ(sent.data.find("Content-Disposition"), std::string::npos) << c.name;
            EXPECT_EQ(sent.log, std::vector<std::string>{leftOut}) << c.name;
        }
    }
}

TEST(SendMailTag, RefusedBeforeSending) {
    const std::string missing = "An &lt;kriSendMail&gt; tag was found but it is missing its &quot;";
    struct Case {
        const char* name;
        Request request;
        std::uint32_t result;
        std::string message;  // "" for no error report
        std::string explanation;
    };
    const Case cases[] = {
        {"no from",
         {{{"mailServer", "$smtp"}, {"to", "r@x"}}, {}},
         code::kMissingRequiredParameter,
         missing + "from&quot; parameter.",
         "Check the &lt;kriSendMail&gt; tag to see if the &quot;from&quot; "
         "parameter is missing or misspelled."},
        {"no to",
         {{{"mailServer", "$smtp"}, {"from", "s@x"}}, {}},
         code::kMissingRequiredParameter,
         missing + "to&quot; parameter.",
         "Check the &lt;kriSendMail&gt; tag to see if the &quot;to&quot; "
         "parameter is missing or misspelled."},
        {"no server and no preference",
         {{{"from", "s@x"}, {"to", "r@x"}}, {}},
         code::kMissingRequiredParameter,
         missing + "mailServer&quot; parameter.",
         "Check the &lt;kriSendMail&gt; tag to see if the &quot;mailServer&quot; parameter is "
         "missing or "
         "misspelled."},
        {"always, with no stored server",
         {{{"mailServer", "$smtp"}, {"from", "s@x"}, {"to", "r@x"}},
          {{"useMailServerName", "Always"}}},
         code::kMissingRequiredParameter,
         "",
         ""},
        {"offset 12.5",
         {{{"mailServer", "$smtp"}, {"from", "s@x"}, {"to", "r@x"}, {"gmtOffset", "12.5"}}, {}},
         code::kInvalidParameterValue,
         "The GMT offset is invalid.",
         "Please provide a valid GMT offset."},
        {"offset -13",
         {{{"mailServer", "$smtp"}, {"from", "s@x"}, {"to", "r@x"}, {"gmtOffset", "-13"}}, {}},
         code::kInvalidParameterValue,
         "The GMT offset is invalid.",
         "Please provide a valid GMT offset."},
        {"a preferred offset out of range",
         {{{"mailServer", "$smtp"}, {"from", "s@x"}, {"to", "r@x"}, {"gmtOffset", "x"}},
          {{"returnGMTOffsetByDefault", "yes"}, {"gmtOffset", "14"}}},
         code::kInvalidParameterValue,
         "The GMT offset is invalid.",
         "Please provide a valid GMT offset."},
        {"a line break in the subject",
         {{{"mailServer", "$smtp"},
           {"from", "s@x"},
           {"to", "r@x"},
           {"subject", "Hi\r\nBcc: victim@x"}},
          {}},
         code::kInvalidParameterValue,
         "The mail could not be sent.",
         "The &quot;subject&quot; parameter of the &lt;kriSendMail&gt; tag holds a line break, "
         "which a mail "
         "header cannot carry."},
        {"a line break in a later to",
         {{{"mailServer", "$smtp"}, {"from", "s@x"}, {"to", "r@x"}, {"to", "a@x\nRCPT TO:<b@x>"}},
          {}},
         code::kInvalidParameterValue,
         "The mail could not be sent.",
         "The &quot;to&quot; parameter of the &lt;kriSendMail&gt; tag holds a line break, which a "
         "mail header "
         "cannot carry."},
        {"a line break in the stored server",
         {{{"from", "s@x"}, {"to", "r@x"}},
          {{"useMailServerName", "always"}, {"mailServerName", "a\rb"}}},
         code::kInvalidParameterValue,
         "The mail could not be sent.",
         "The &quot;mailServer&quot; parameter of the &lt;kriSendMail&gt; tag holds a line break, "
         "which a mail "
         "header cannot carry."},
        {"a NUL in the from",
         {{{"mailServer", "$smtp"}, {"from", std::string("s@x\0RCPT TO:<v@x>", 18)}, {"to", "r@x"}},
          {}},
         code::kInvalidParameterValue,
         "The mail could not be sent.",
         "The &quot;from&quot; parameter of the &lt;kriSendMail&gt; tag holds a line break, which "
         "a "
         "mail header cannot carry."},
        {"a NUL in the server",
         {{{"mailServer", std::string("127.0.0.1\0:25", 13)}, {"from", "s@x"}, {"to", "r@x"}}, {}},
         code::kInvalidParameterValue,
         "The mail could not be sent.",
         "The &quot;mailServer&quot; parameter of the &lt;kriSendMail&gt; tag holds a line break, "
         "which a mail header cannot carry."},
        {"an unknown mode",
         {{{"mode", "sendLater"}, {"mailServer", "$smtp"}, {"from", "s@x"}, {"to", "r@x"}}, {}},
         code::kOk,
         "",
         ""},
        {"a password in the server",
         {{{"mailServer", "smtp://site:hunter2@127.0.0.1:1"}, {"from", "s@x"}, {"to", "r@x"}}, {}},
         code::kInvalidParameterValue,
         "The mail could not be sent.",
         "The mail server of the &lt;kriSendMail&gt; tag holds a password. Name the file that "
         "holds it with the "
         "mailPasswordFile parameter instead."},
        {"a password in the stored server",
         {{{"from", "s@x"}, {"to", "r@x"}},
          {{"useMailServerName", "always"}, {"mailServerName", "smtps://site:hunter2@mx.example"}}},
         code::kInvalidParameterValue,
         "The mail could not be sent.",
         "The mail server of the &lt;kriSendMail&gt; tag holds a password. Name the file that "
         "holds it with the "
         "mailPasswordFile parameter instead."},
        {"a password file outside the module folder",
         {{{"mailServer", "$smtp"}, {"from", "s@x"}, {"to", "r@x"}, {"mailPasswordFile", "../pw"}},
          {}},
         code::kInvalidParameterValue,
         "The mail could not be sent.",
         "The &quot;mailPasswordFile&quot; of the &lt;kriSendMail&gt; tag names a file outside the "
         "module folder "
         "(an absolute location or one with a &quot;..&quot; segment)."},
        {"a preferred CA file by an absolute location",
         {{{"mailServer", "$smtp"}, {"from", "s@x"}, {"to", "r@x"}},
          {{"mailCAFile", "/etc/ssl/certs/x.pem"}}},
         code::kInvalidParameterValue,
         "The mail could not be sent.",
         "The &quot;mailCAFile&quot; of the &lt;kriSendMail&gt; tag names a file outside the "
         "module folder "
         "(an absolute location or one with a &quot;..&quot; segment)."},
    };
    for (const Case& c : cases) {
        MailRoom room;
        auto host = TagHost(room, c.request);
        EXPECT_EQ(room.Serve(*host), c.result) << c.name;
        const FakeHost::Pairs expected =
            c.message.empty() ? FakeHost::Pairs{} : FakeHost::Pairs{{c.message, c.explanation}};
        EXPECT_EQ(host->Errors(), expected) << c.name;
        EXPECT_EQ(host->Output(), "") << c.name;
        EXPECT_FALSE(room.smtp.Received().WaitFor(1, kQuietWhile)) << c.name;
    }
}

// The login's files go with the message as locations in the module folder (the tag's
// own, else the preferences'); the password itself is read only when it is delivered.
TEST(SendMailTag, TheLoginFilesGoWithTheMessageByTheirLocations) {
    struct Case {
        const char* name;
        Request request;
        const char* passwordFile;
        const char* caFile;
    };
    const Case cases[] = {
        {"the tag's",
         {{{"mailServer", kNowhere},
           {"from", "s@x"},
           {"to", "r@x"},
           {"mailPasswordFile", " secrets/pw "},
           {"mailCAFile", "relay.pem"}},
          {{"mailPasswordFile", "other"}}},
         "secrets/pw",
         "relay.pem"},
        {"the preferences'",
         {{{"mailServer", kNowhere}, {"from", "s@x"}, {"to", "r@x"}},
          {{"mailPasswordFile", "pw"}, {"mailCAFile", "ca"}}},
         "pw",
         "ca"},
        {"none", {{{"mailServer", kNowhere}, {"from", "s@x"}, {"to", "r@x"}}, {}}, "", ""},
    };
    for (const Case& c : cases) {
        // A server that stays silent holds the delivery until 'MTrm' cuts it short; the
        // message then waits in the outbox, no longer claimed, for the next start.
        const test::SilentServer silent;
        MailRoom room;
        Request request = c.request;
        request.params[0].second = silent.Address();
        auto host = TagHost(room, request);
        EXPECT_EQ(room.Serve(*host), code::kOk) << c.name;
        EXPECT_EQ(room.Terminate(), code::kOk) << c.name;
        const std::vector<std::string> waiting = room.OutboxFiles();
        ASSERT_EQ(waiting.size(), 1u) << c.name;
        std::ifstream file(room.data.PathOf("outbox") + kri::platform::kPathSeparator + waiting[0],
                           std::ios::binary);
        const std::string entry((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        EXPECT_NE(entry.find(std::string("\r\nPassword-File: ") + c.passwordFile + "\r\n"),
                  std::string::npos)
            << c.name << "\n"
            << entry;
        EXPECT_NE(entry.find(std::string("\r\nCA-File: ") + c.caFile + "\r\n"), std::string::npos)
            << c.name;
    }
}

TEST(SendMailTag, BlankValuesAreRefusedToThePageAndTheLog) {
    const std::string explanation =
        "The message has no mail server, no sender or no recipient: the value given for one of "
        "them is empty or blank.";
    struct Case {
        const char* name;
        Request request;
    };
    const Case cases[] = {
        {"a blank mailServer", {{{"mailServer", "  "}, {"from", "s@x"}, {"to", "r@x"}}, {}}},
        {"a blank stored server",
         {{{"from", "s@x"}, {"to", "r@x"}},
          {{"useMailServerName", "always"}, {"mailServerName", "\t"}}}},
        {"a blank from", {{{"mailServer", "$smtp"}, {"from", " \t "}, {"to", "r@x"}}, {}}},
        {"a blank to", {{{"mailServer", "$smtp"}, {"from", "s@x"}, {"to", " "}}, {}}},
    };
    for (const Case& c : cases) {
        MailRoom room;
        auto host = TagHost(room, c.request);
        EXPECT_EQ(room.Serve(*host), code::kInvalidParameterValue) << c.name;
        EXPECT_EQ(host->Errors(), (FakeHost::Pairs{{"The mail could not be sent.", explanation}}))
            << c.name;
        EXPECT_EQ(host->LogLines(),
                  std::vector<std::string>{"kriSendMail: a message was refused: " + explanation})
            << c.name;
        EXPECT_TRUE(room.OutboxFiles().empty()) << c.name;
        EXPECT_FALSE(room.smtp.Received().WaitFor(1, kQuietWhile)) << c.name;
    }
}

TEST(SendMailTag, SentEvenWhenAFailureCouldNotBeKept) {
    const std::string note =
        "kriSendMail: a failure of this message could not be stored or reported, since the server "
        "gave no data folder for failed mail or no address to report to.";
    struct Case {
        const char* name;
        void (*change)(FakeHost&);
        bool noted;
    } cases[] = {
        {"folder and address at hand", [](FakeHost&) {}, false},
        {"a script name without a folder", [](FakeHost& h) { h.Cgi("SCRIPT_NAME", "order.html"); },
         true},
        {"no data folder", [](FakeHost& h) { h.Fail(code::kResolveDataFolder); }, true},
        {"no virtual host", [](FakeHost& h) { h.Fail(code::kGetVirtualHost); }, true},
    };
    for (const Case& c : cases) {
        MailRoom room;
        auto host = room.MailTag();
        c.change(*host);
        EXPECT_EQ(room.Serve(*host), code::kOk) << c.name;
        EXPECT_TRUE(room.smtp.Received().WaitFor(1)) << c.name;
        EXPECT_EQ(host->LogLines(),
                  c.noted ? std::vector<std::string>{note} : std::vector<std::string>{})
            << c.name;
    }
}

}  // namespace
}  // namespace kri
