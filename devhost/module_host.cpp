/*
 * Turns each host event into one call of the module. Every public method that sends an event
 * builds a fresh CallContext on its own stack and passes it with a selector to Run, so concurrent
 * calls share only services_ and module_.
 */
#include "module_host.h"

#include "host/four_char_code.h"

namespace devhost {

namespace code = kri::code;

ModuleOutcome ModuleHost::Run(std::uint32_t selector, CallContext& context) {
    ModuleOutcome outcome;
    outcome.result = module_->Call(selector, context);
    // Moved out because the context dies when the calling method returns.
    outcome.output = std::move(context.output);
    outcome.errors = std::move(context.errors);
    return outcome;
}

std::uint32_t ModuleHost::Start() {
    // No request belongs to this event or to 'MTrm', hence the null pointers.
    CallContext context(services_, nullptr, nullptr);
    context.registering = true;
    return Run(code::kInitialize, context).result;
}

void ModuleHost::Stop() {
    CallContext context(services_, nullptr, nullptr);
    Run(code::kTerminate, context);
}

ModuleOutcome ModuleHost::RunTag(const ExpandedTag& tag, RequestData& request,
                                 ResponseData& response) {
    CallContext context(services_, &request, &response);
    // Only a pointer is kept, so tag must outlive the call; Run finishes before this method
    // returns.
    context.tag = &tag;
    return Run(code::kTag, context);
}

ModuleOutcome ModuleHost::RunAction(const std::string& actionName, RequestData& request,
                                    ResponseData& response) {
    CallContext context(services_, &request, &response);
    context.actionName = actionName;
    return Run(code::kAction, context);
}

ModuleOutcome ModuleHost::PreferencesPage(RequestData& request, ResponseData& response) {
    CallContext context(services_, &request, &response);
    return Run(code::kGetPreferencesPage, context);
}

ModuleOutcome ModuleHost::SavePreferences(RequestData& request, ResponseData& response) {
    CallContext context(services_, &request, &response);
    return Run(code::kSetPreferencesPage, context);
}

}  // namespace devhost
