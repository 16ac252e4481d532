// The 32-bit Windows host's view of quillet.dll: found by LoadLibraryW and
// GetProcAddress("ProcessKRIRequest") as a real server finds a module, called with the
// standard Windows convention, and driven through registration and one tag of each kind.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/four_char_code.h"
#include "host/kri_request.h"
#include "support/fake_host.h"

namespace kri {
namespace {

using test::FakeHost;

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
    EXPECT_EQ(registration.Registered(code::kRegisterModuleName), std::vector<std::string>{"Quillet"});
    EXPECT_EQ(registration.Registered(code::kRegisterAction), std::vector<std::string>{"SendMail"});

    struct Row {
        const char* name;
        void (*script)(FakeHost&);
        std::string output;
    };
    const Row rows[] = {
        {"button", [](FakeHost& h) { h.Tag("kriButton").Param("name", "go").Param("value", "Go"); },
         "<input type=\"submit\" name=\"go\" value=\"Go\">"},
        {"path argument",
         [](FakeHost& h) { h.Tag("kriPathArgument").Param("name", "id").PathArg("id", "42"); },
         "42"},
        {"post arguments",
         [](FakeHost& h) {
             h.Tag("kriPostArgument").Param("mode", "returnAll").PostArg("a", "1").PostArg("b", "2");
         },
         "a: 1\r\nb: 2"},
    };
    for (const Row& row : rows) {
        FakeHost host;
        row.script(host);
        KRIRequest request = host.Request(code::kTag);
        EXPECT_EQ(Entry()(&request), code::kOk) << row.name;
        EXPECT_EQ(host.Output(), row.output) << row.name;
        EXPECT_TRUE(host.Errors().empty()) << row.name;
    }
}

}  // namespace
}  // namespace kri
