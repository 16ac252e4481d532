// ProcessKRIRequest: the module's one export. It branches on the request's selector,
// runs the matching piece of the module, writes the collected page output with one
// 'MWtS' and returns a four-character result code. Nothing escapes it: an exception
// (exhausted memory) is answered with 'MUnk' and, while a tag is served, an error report
// built without allocating.
#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>

#include "foundation/memory.h"
#include "foundation/text_string.h"
#include "foundation/text_utilities.h"
#include "host/callback_arguments.h"
#include "host/four_char_code.h"
#include "host/host_calls.h"
#include "host/module_identity.h"
#include "host/request.h"
#include "mail/mail_threads.h"
#include "module/tag_table.h"
#include "tags/status_report_action.h"
#include "tags/tag_enablement_page.h"

namespace kri {
namespace {

// How long unloading waits for running mail threads, whose waits it cuts short: they
// end in well under a second, and a server waits no more than 10 s for 'MTrm'.
constexpr std::uint32_t kMailThreadWaitMs = 9000;

// The request's allocator pair is handed to the memory layer as it is.
static_assert(std::is_same_v<KRIAllocate, HostAllocate> && std::is_same_v<KRIRelease, HostRelease>);

std::uint32_t Initialize(KRIRequest& request) {
    SetHostAllocator(request.allocate, request.release);
    // A module started again after 'MTrm' delivers mail again; what its outbox holds goes
    // with the first message it is given or the first report it hears (delivery_pool.h).
    ResumeMailThreads();
    bool ok = RegisterModuleName(request, module::kName);
    ok &= RegisterModuleVersion(request, module::kVersion);
    ok &= RegisterModuleAuthor(request, module::kAuthor);
    ok &= RegisterVersionTracker(request, module::kVersionTracker);
    for (const TagRecord& tag : TagTable()) ok &= RegisterTag(request, tag.key.Name());
    ok &= RegisterAction(request, module::ActionKey());
    return ok ? code::kOk : code::kUnknownError;
}

std::uint32_t ServeTag(KRIRequest& request, KRIString& output) {
    const KRINameKey name = GetTagName(request);
    KRIString enabled;
    GetPreference(request, name.Name(), enabled, "yes");
    if (enabled == "no") return code::kOk;
    const std::span<const TagRecord> tags = TagTable();
    const auto tag = std::ranges::find(tags, name, &TagRecord::key);
    return tag == tags.end() ? code::kOk : tag->handler(request, output);
}

std::uint32_t ServeAction(KRIRequest& request, KRIString& output) {
    if (!(GetActionName(request) == module::ActionKey())) return code::kOk;
    return ReceiveStatusReport(request, output);
}

std::uint32_t ServePage(KRIRequest& request, std::uint32_t selector) {
    KRIString output;
    std::uint32_t result = code::kOk;
    switch (selector) {
        case code::kTag: result = ServeTag(request, output); break;
        case code::kAction: result = ServeAction(request, output); break;
        case code::kGetPreferencesPage: BuildTagEnablementPage(request, TagTable(), output); break;
        case code::kSetPreferencesPage: SaveTagEnablementPage(request, TagTable()); break;
    }
    WriteOutput(request, output);
    return result;
}

// Stops the mail threads and waits for them, so that unloading never pulls code from
// under one. Messages in the outbox wait for the next start.
std::uint32_t Terminate(KRIRequest& request) {
    std::uint32_t dropped = 0;
    if (!WaitForMailThreads(kMailThreadWaitMs, &dropped))
        WriteLog(request,
                 "kriSendMail: a mail thread was still running when the module was stopped; "
                 "unloading the module now may end the server.");
    if (dropped > 0)
        WriteLog(request, "kriSendMail: " + RadixFormat(dropped, 10, 1) +
                              " message(s) that could not be stored were not sent before the "
                              "module was stopped.");
    // The action's name came from the host's allocator; nothing of it is kept past 'MTrm'.
    module::RestoreActionKey();
    return code::kOk;
}

std::uint32_t Dispatch(KRIRequest& request) {
    if (request.selector > UINT32_MAX) return code::kUnknownSelector;
    const auto selector = std::uint32_t(request.selector);
    switch (selector) {
        case code::kInitialize: return Initialize(request);
        case code::kTerminate: return Terminate(request);
        case code::kTag:
        case code::kAction:
        case code::kGetPreferencesPage:
        case code::kSetPreferencesPage: return ServePage(request, selector);
        default: return code::kUnknownSelector;
    }
}

// Static texts with their NUL, so the report needs no memory of its own.
constexpr char kFailureMessage[] = "The tag could not be completed: the server ran out of memory.";
constexpr char kFailureExplanation[] =
    "The page was served without this tag's output. Try the page again later.";

void ReportFailureWithoutAllocating(KRIRequest& request) {
    std::uint32_t messageCount = sizeof kFailureMessage;
    std::uint32_t explanationCount = sizeof kFailureExplanation;
    host::CallServer(request, code::kReportError, host::Word(kFailureMessage),
                     host::Word(&messageCount), host::Word(kFailureExplanation),
                     host::Word(&explanationCount));
}

}  // namespace
}  // namespace kri

extern "C" __attribute__((visibility("default"))) std::uint32_t KRI_ENTRY
ProcessKRIRequest(KRIRequest* request) {
    if (!request) return kri::code::kUnknownError;
    try {
        return kri::Dispatch(*request);
    } catch (...) {
        try {
            if (request->selector == kri::code::kTag) kri::ReportFailureWithoutAllocating(*request);
        } catch (...) {
        }
        return kri::code::kUnknownError;
    }
}
