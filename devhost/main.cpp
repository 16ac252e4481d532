// quillet-host: loads the module, sends it 'MIni', serves the site until SIGINT or SIGTERM,
// then sends 'MTrm' and unloads it.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <pthread.h>
#include <thread>

#include "admin_gate.h"
#include "host/four_char_code.h"
#include "host_options.h"
#include "module_host.h"
#include "site_server.h"

namespace fs = std::filesystem;
using namespace devhost;

namespace {

// Returns the exit status, so that main can report and leave in one statement.
int Fail(const std::string& message) {
    std::cerr << "quillet-host: " << message << "\n";
    return 1;
}

std::string Registered(const ModuleRegistration& registration) {
    std::string tags;
    for (const std::string& tag : registration.tags.All()) tags += (tags.empty() ? "" : ", ") + tag;
    return registration.name + " " + registration.version + " by " + registration.author +
           "; tags: " + (tags.empty() ? "none" : tags) +
           "; action: " + (registration.actionName.empty() ? "none" : registration.actionName);
}

// Blocks SIGINT and SIGTERM in every thread made from now on; one thread waits for them.
sigset_t BlockStopSignals() {
    // Threads inherit the mask of the thread that makes them. One that left these signals
    // unblocked could receive SIGTERM itself, and its default action would end the process without
    // an orderly stop.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions defaults;
    defaults.root = QUILLET_DEFAULT_SITE;
    defaults.module = QUILLET_DEFAULT_MODULE;
    ParsedOptions parsed =
        ParseHostOptions(std::vector<std::string>(argv + 1, argv + argc), defaults);
    // Looked at before the error, so "--help" followed by a bad option still prints the help and
    // exits with 0.
    if (parsed.showHelp) {
        std::cout << HostUsage(defaults);
        return 0;
    }
    if (!parsed.error.empty()) return Fail(parsed.error + " (see --help)");
    const HostOptions& options = parsed.options;

    std::error_code error;
    if (!fs::is_directory(options.root, error))
        return Fail("the site folder " + options.root + " does not exist");
    // The result is not used, because the call also returns false when the folder is already
    // there; the check below decides.
    fs::create_directories(options.state, error);
    if (!fs::is_directory(options.state, error))
        return Fail("cannot make the state folder " + options.state);

    std::string problem;
    std::optional<AdminGate> gate =
        AdminGate::Make(options.adminPasswordFile, std::getenv("QUILLET_ADMIN_PASSWORD"), problem);
    if (!gate) return Fail(problem);

    // The log and both databases live in the state folder, so it has to exist by now.
    HostLog log((fs::path(options.state) / "quillet.log").string());
    PreferenceStore preferences((fs::path(options.state) / "preferences.sqlite").string());
    RecordDatabase records((fs::path(options.state) / "records.sqlite").string());
    if (!preferences.Valid() || !records.Valid())
        return Fail("cannot open the SQLite stores in " + options.state);

    std::unique_ptr<LoadedModule> module = LoadedModule::Load(options.module, problem);
    if (!module) return Fail("cannot load the module: " + problem);
    SitePaths paths(options.root, options.state, fs::absolute(options.module).parent_path());
    std::string region = options.region.empty() ? paths.Root().string() : options.region;
    // Holds references to the locals above. They are destroyed in reverse order, so host and its
    // module go while the log and the stores still exist.
    HostServices services{log, preferences, records, paths, region, {}};
    ModuleHost host(services, std::move(module));

    // Must come before Start, as the module may make threads of its own while it handles 'MIni'.
    sigset_t stopSignals = BlockStopSignals();
    std::uint32_t started = host.Start();
    // A nonzero answer is only logged; the host goes on to serve.
    if (started != 0) {
        char code[5];
        kri::FourCharText(started, code);
        log.Write("warning", std::string("the module answered 'MIni' with ") + code);
    }
    log.Write("start", "loaded " + Registered(host.Registration()));

    SiteServer server(host, *gate, options);
    if (!server.Bind(problem)) return Fail(problem);
    // Started only once Bind has succeeded, since returning with a joinable std::thread would
    // terminate the process.
    std::thread waiter([&server, &stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
    });
    // Prints server.Port() because options.port stays 0 when a free port was asked for. endl
    // flushes, so the line appears before Run blocks.
    std::cout << "quillet-host: serving " << paths.Root().string() << " at http://" << options.bind
              << ":" << server.Port() << "/"
              << (gate->Enabled() ? "" : " (admin pages off: no password set)") << std::endl;
    server.Run();
    // If Run returned without a signal, the waiter still sits in sigwait and join would hang; this
    // wakes it. The signal is blocked there, so an extra one does no more than stay pending.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    host.Stop();
    log.Write("stop", "module terminated");
    return 0;
}
