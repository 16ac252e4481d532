// The 32-bit Windows host's view of quillet.dll: found by LoadLibrary and
// GetProcAddress("ProcessKRIRequest") as a real server finds a module, called with the
// standard Windows convention, and driven through registration, one tag of each kind and
// mail to SMTP and web servers on 127.0.0.1.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/four_char_code.h"
#include "host/request.h"
#include "support/fake_host.h"
#include "support/mail_room.h"

namespace kri {
namespace {

using test::FakeHost;
using test::MailRoom;

// "Hello", encrypted by the module built for Linux with the pass phrase "windows", so the
// DLL is shown to read what the module writes elsewhere. It decrypts, as the module's own
// messages do, to the text padded with spaces to eight bytes.
constexpr char kLinuxHello[] =
    "-----BEGIN PGP MESSAGE-----\r\n"
    "\r\n"
    "qANQR1DDDAQDAQKwbqPz1QgnvaUAEgc7B9B/GqzXeblVzieXuOlgvg==\r\n"
    "=Mspm\r\n"
    "-----END PGP MESSAGE-----\r\n";

// The DLL that CTest names in QUILLET_MODULE, loaded and pinned for the whole process.
HMODULE Module() {
    static const HMODULE module = [] {
        const char* path = std::getenv("QUILLET_MODULE");
        HMODULE loaded = path != nullptr ? LoadLibraryA(path) : nullptr;
        HMODULE pinned = nullptr;
        if (loaded != nullptr) {
            GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN, path, &pinned);
        }
        return loaded;
    }();
    return module;
}

KRIEntryPoint Entry() {
    void* entry = reinterpret_cast<void*>(GetProcAddress(Module(), "ProcessKRIRequest"));
    return reinterpret_cast<KRIEntryPoint>(entry);
}

// Calls entry(request) the way a host built for the standard Windows convention does:
// pushes the one argument and leaves its removal to the callee. Sets leftover to the
// bytes of argument the entry left on the stack (0 for __stdcall, 4 for a C function)
// and puts the stack back either way.
__attribute__((noinline)) std::uint32_t CallAsHost(KRIEntryPoint entry, KRIRequest* request,
                                                   std::uint32_t& leftover) {
    std::uint32_t result;
    std::uint32_t left;
    asm volatile(
        "movl %%esp, %%esi\n\t"
        "pushl %[request]\n\t"
        "call *%[entry]\n\t"
        "movl %%esi, %[left]\n\t"
        "subl %%esp, %[left]\n\t"
        "movl %%esi, %%esp\n\t"
        : "=a"(result), [left] "=&r"(left)
        : [entry] "r"(entry), [request] "r"(request)
        : "ecx", "edx", "esi", "memory", "cc");
    leftover = left;
    return result;
}

TEST(WindowsHost, FindsTheEntryByItsPlainNameOnly) {
    ASSERT_NE(Module(), nullptr) << "QUILLET_MODULE: " << std::getenv("QUILLET_MODULE");
    EXPECT_NE(GetProcAddress(Module(), "ProcessKRIRequest"), nullptr);
    for (const char* decorated : {"ProcessKRIRequest@4", "_ProcessKRIRequest@4"}) {
        EXPECT_EQ(GetProcAddress(Module(), decorated), nullptr) << decorated;
    }
}

// A C-convention stand-in for the entry, which leaves its argument to the caller.
extern "C" __attribute__((noinline, cdecl)) std::uint32_t CEntry(KRIRequest*) { return 7; }

TEST(WindowsHost, CallAsHostTellsAFunctionThatLeavesItsArgument) {
    void* function = reinterpret_cast<void*>(&CEntry);
    FakeHost host;
    KRIRequest request = host.Request(code::kTerminate);
    std::uint32_t leftover = 99;
    EXPECT_EQ(CallAsHost(reinterpret_cast<KRIEntryPoint>(function), &request, leftover), 7u);
    EXPECT_EQ(leftover, 4u);
}

TEST(WindowsHost, EntryRemovesItsOwnArgument) {
    ASSERT_NE(Entry(), nullptr);
    FakeHost host;
    host.Tag("kriButton");
    for (std::uint32_t selector : {code::kInitialize, code::kTag, code::kTerminate,
                                   std::uint32_t{0x51515151}}) {
        KRIRequest request = host.Request(selector);
        std::uint32_t leftover = 99;
        CallAsHost(Entry(), &request, leftover);
        EXPECT_EQ(leftover, 0u) << "selector " << std::hex << selector;
    }
}

TEST(WindowsHost, RegistersAndServesATagOfEachKind) {
    ASSERT_NE(Entry(), nullptr);
    FakeHost registration;
    KRIRequest start = registration.Request(code::kInitialize);
    EXPECT_EQ(Entry()(&start), code::kOk);
    EXPECT_EQ(registration.Registered(code::kRegisterModuleName),
              std::vector<std::string>{"Quillet"});
    EXPECT_EQ(registration.Registered(code::kRegisterAction), std::vector<std::string>{"SendMail"});

    struct Row {
        const char* tag;
        void (*script)(FakeHost&);
        std::string output;
    };
    const Row rows[] = {
        {"kriButton", [](FakeHost& h) { h.Param("name", "go").Param("value", "Go"); },
         "<input type=\"submit\" name=\"go\" value=\"Go\">"},
        {"kriPathArgument", [](FakeHost& h) { h.Param("name", "id").PathArg("id", "42"); }, "42"},
        {"kriPGP",
         [](FakeHost& h) {
             h.Param("mode", "decryptWithPhrase").Param("passPhrase", "windows").Body(kLinuxHello);
         },
         "Hello   "},
        {"kriPostArgument",
         [](FakeHost& h) { h.Param("mode", "returnAll").PostArg("a", "1").PostArg("b", "2"); },
         "a: 1\r\nb: 2"},
        {"kriValidateData", [](FakeHost& h) { h.Param("data", "123").Param("type", "integer"); },
         "123"},
    };
    std::set<std::string> served = {"kriSendMail"};  // DeliversMailAndStoresAFailedMessage
    for (const Row& row : rows) {
        FakeHost host;
        host.Tag(row.tag);
        row.script(host);
        KRIRequest request = host.Request(code::kTag);
        EXPECT_EQ(Entry()(&request), code::kOk) << row.tag;
        EXPECT_EQ(host.Output(), row.output) << row.tag;
        EXPECT_TRUE(host.Errors().empty()) << row.tag;
        served.insert(row.tag);
    }
    for (const std::string& tag : registration.Registered(code::kRegisterTag)) {
        EXPECT_EQ(served.count(tag), 1u) << tag << " is registered: give it a row here";
    }
}

// A message to an SMTP server on 127.0.0.1 is delivered from the DLL's mail thread; one
// the server refuses is stored in the data folder and reported to the web server.
TEST(WindowsHost, DeliversMailAndStoresAFailedMessage) {
    ASSERT_NE(Entry(), nullptr);
    MailRoom room;
    auto host = room.MailTag();
    KRIRequest request = host->Request(code::kTag);
    EXPECT_EQ(Entry()(&request), code::kOk);
    ASSERT_TRUE(room.smtp.Received().WaitFor(1));
    EXPECT_EQ(room.smtp.Received().All().at(0).recipients,
              std::vector<std::string>{"ann@example.com"});
    EXPECT_TRUE(room.MessageFiles().empty());

    room.smtp.Refuse(true);
    auto refused = room.MailTag();
    KRIRequest again = refused->Request(code::kTag);
    EXPECT_EQ(Entry()(&again), code::kOk);
    ASSERT_TRUE(room.web.Received().WaitFor(1)) << "the failure is reported";
    EXPECT_EQ(room.MessageFiles().size(), 1u) << "and the message kept";
}

}  // namespace
}  // namespace kri
