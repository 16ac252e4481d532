// The child process of MailStop.UnloadingRightAfterTerminateEndsCleanly: loads the module
// without pinning it, sends messages to a stalled mail server, sends 'MTrm' while the
// mail threads wait on that server, unloads the module and lives on for a moment, so a
// thread still running the module's code would crash it.
//
//   unload_probe MODULE HOST:PORT DATA_FOLDER COUNT
//
// Exit status 0 when all went well and the module really left the process; otherwise
// the number of the step that failed.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "host/four_char_code.h"
#include "support/fake_host.h"
#include "support/module_library.h"

namespace {

using kri::test::FakeHost;

enum Failure { kArguments = 1, kLoad, kInitialize, kTag, kTerminate, kStillLoaded };

int Fail(Failure step, const std::string& why) {
    std::fprintf(stderr, "unload_probe: step %d: %s\n", int(step), why.c_str());
    return step;
}

}  // namespace

// The leak checker of the sanitizer builds, when there is one.
extern "C" void __lsan_do_leak_check() __attribute__((weak));

int main(int argc, char** argv) {
    if (argc != 5) return Fail(kArguments, "MODULE HOST:PORT DATA_FOLDER COUNT");
    const std::string path = argv[1];
    const int count = std::atoi(argv[4]);
    std::string error;
    void* library = kri::test::library::OpenUnpinned(path, error);
    if (library == nullptr) return Fail(kLoad, error);
    auto entry =
        reinterpret_cast<KRIEntryPoint>(kri::test::library::Find(library, "ProcessKRIRequest"));
    if (entry == nullptr) return Fail(kLoad, "no ProcessKRIRequest");
    {
        FakeHost host;
        KRIRequest request = host.Request(kri::code::kInitialize);
        if (entry(&request) != 0) return Fail(kInitialize, "'MIni' failed");
    }
    for (int i = 0; i < count; ++i) {
        FakeHost host;
        host.Cgi("SCRIPT_NAME", "/shop/order.html")
            .VirtualHost("127.0.0.1:9")
            .DataFolder("QV", argv[3]);
        host.Tag("kriSendMail").Param("mailServer", argv[2]).Param("from", "shop@example.com");
        host.Param("to", "ann@example.com").Body("Hello");
        KRIRequest request = host.Request(kri::code::kTag);
        if (entry(&request) != 0) return Fail(kTag, "message " + std::to_string(i));
    }
    // Long enough for the mail threads to be waiting for the server.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    {
        FakeHost host;
        KRIRequest request = host.Request(kri::code::kTerminate);
        if (entry(&request) != 0) return Fail(kTerminate, "'MTrm' failed");
    }
    // The module links its C++ runtime statically, and that runtime keeps one block (its
    // pool for exceptions thrown when memory is short) that only its own data points to:
    // unloading leaves it behind, by the runtime's design. Leaks are looked for now, with
    // the module still loaded, and not again at the end.
    if (__lsan_do_leak_check) __lsan_do_leak_check();
    kri::test::library::Close(library);
    if (kri::test::library::IsLoaded(path)) return Fail(kStillLoaded, "the module is still loaded");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return 0;
}
