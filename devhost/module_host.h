// ModuleHost: the host's conversation with the loaded module, one method per event. Each
// builds a CallContext for the call, makes it and gives back what the module wrote and
// reported.
//
// Thread rules: Start runs once before serving and Stop once after; the other methods run
// concurrently on the request threads, each with its own request, response and context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "call_context.h"
#include "loaded_module.h"

namespace devhost {

struct ModuleOutcome {
    std::uint32_t result = 0;
    std::string output;
    std::vector<ErrorReport> errors;
};

class ModuleHost {
public:
    ModuleHost(HostServices& services, std::unique_ptr<LoadedModule> module)
        : services_(services), module_(std::move(module)) {}

    // 'MIni': the module registers itself; its result (0, or 'MUnk' when a call failed).
    std::uint32_t Start();
    // 'MTrm'.
    void Stop();

    ModuleOutcome RunTag(const ExpandedTag& tag, RequestData& request, ResponseData& response);
    ModuleOutcome RunAction(const std::string& actionName, RequestData& request,
                            ResponseData& response);
    ModuleOutcome PreferencesPage(RequestData& request, ResponseData& response);
    ModuleOutcome SavePreferences(RequestData& request, ResponseData& response);

    const ModuleRegistration& Registration() const { return services_.registration; }
    HostServices& Services() { return services_; }

private:
    ModuleOutcome Run(std::uint32_t selector, CallContext& context);

    HostServices& services_;
    std::unique_ptr<LoadedModule> module_;
};

}  // namespace devhost
