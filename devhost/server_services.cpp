// The services of the server callback, one function per code, found through one table.
#include <charconv>
#include <cstdlib>

#include "abi_text.h"
#include "call_context.h"
#include "host/four_char_code.h"
#include "host_callbacks.h"

namespace devhost {

namespace {

namespace code = kri::code;
constexpr std::uint32_t kFailed = code::kUnknownError;
constexpr std::uint32_t kNotFound = code::kNotFound;

struct ServerArguments {
    KRIWord p1, p2, p3, p4, p5;
};
using ServerService = std::uint32_t (*)(CallContext&, const ServerArguments&);

std::uint32_t Answer(const std::optional<std::string>& value, KRIWord buffer, KRIWord count) {
    return value ? WriteOutputText(*value, buffer, count) : kNotFound;
}

// Page, log and errors.

std::uint32_t WriteOutput(CallContext& call, const ServerArguments& a) {
    std::optional<std::string> text = ReadCountedText(a.p1, a.p2);
    if (!text || call.request == nullptr) return kFailed;
    call.output += *text;
    return code::kOk;
}

std::uint32_t WriteLog(CallContext& call, const ServerArguments& a) {
    std::optional<std::string> text = ReadInputText(a.p1, a.p2);
    if (!text) return kFailed;
    std::uint32_t kind = ReadNumber(a.p5).value_or(code::kLogEntryError);
    char kindText[5];
    kri::FourCharText(kind, kindText);
    call.services.log.Write(std::string("module ") + kindText, *text);
    return code::kOk;
}

std::uint32_t ReportError(CallContext& call, const ServerArguments& a) {
    std::optional<std::string> message = ReadInputText(a.p1, a.p2);
    std::optional<std::string> explanation = ReadInputText(a.p3, a.p4);
    if (!message) return kFailed;
    call.errors.push_back(ErrorReport{*message, explanation.value_or("")});
    call.services.log.Write("error report", *message + " / " + explanation.value_or(""));
    return code::kOk;
}

// Registration, during 'MIni' only.

template <std::string ModuleRegistration::*field>
std::uint32_t RegisterText(CallContext& call, const ServerArguments& a) {
    std::optional<std::string> text = ReadInputText(a.p1, a.p2);
    if (!text || !call.registering) return kFailed;
    call.services.registration.*field = *text;
    return code::kOk;
}

std::uint32_t RegisterTag(CallContext& call, const ServerArguments& a) {
    std::optional<std::string> name = ReadInputText(a.p1, a.p2);
    if (!name || name->empty() || !call.registering) return kFailed;
    call.services.registration.tags.Add(*name);
    return code::kOk;
}

std::uint32_t RegisterAction(CallContext& call, const ServerArguments& a) {
    std::optional<std::string> name = ReadInputText(a.p1, a.p2);
    if (!name || name->empty() || !call.registering) return kFailed;
    std::uint32_t result = WriteOutputText(*name, a.p1, a.p2);
    if (result == code::kOk) call.services.registration.actionName = *name;
    return result;
}

// The tag or action being served.

std::uint32_t GetTagName(CallContext& call, const ServerArguments& a) {
    if (call.tag == nullptr) return kFailed;
    return WriteOutputText(call.tag->name, a.p1, a.p2);
}

std::uint32_t GetTagParameter(CallContext& call, const ServerArguments& a) {
    std::optional<std::string> name = ReadInputText(a.p1, a.p2);
    std::optional<std::uint32_t> occurrence = ReadNumber(a.p5);
    if (call.tag == nullptr || !name || !occurrence) return kFailed;
    return Answer(call.tag->Parameter(*name, *occurrence), a.p3, a.p4);
}

std::uint32_t GetTagBody(CallContext& call, const ServerArguments& a) {
    if (call.tag == nullptr || !call.tag->hasBody) return kNotFound;
    return WriteOutputText(call.tag->body, a.p1, a.p2);
}

std::uint32_t GetActionName(CallContext& call, const ServerArguments& a) {
    if (call.actionName.empty()) return kFailed;
    return WriteOutputText(call.actionName, a.p1, a.p2);
}

// Path and post arguments.

template <FormFields RequestData::*fields>
std::uint32_t GetArgument(CallContext& call, const ServerArguments& a) {
    std::optional<std::string> name = ReadInputText(a.p1, a.p2);
    std::optional<std::uint32_t> occurrence = ReadNumber(a.p5);
    if (call.request == nullptr || !name || !occurrence) return kFailed;
    return Answer(FindField(call.request->*fields, *name, *occurrence), a.p3, a.p4);
}

template <FormFields RequestData::*fields>
std::uint32_t GetArgumentAt(CallContext& call, const ServerArguments& a) {
    std::optional<std::uint32_t> position = ReadNumber(a.p5);
    if (call.request == nullptr || !position) return kFailed;
    const FormFields& all = call.request->*fields;
    if (*position >= all.size()) return kNotFound;
    const FormField& field = all[*position];
    return WriteOutputPair(field.name, a.p1, a.p2, field.value, a.p3, a.p4);
}

std::uint32_t GetCgiVariable(CallContext& call, const ServerArguments& a) {
    std::optional<std::string> name = ReadInputText(a.p1, a.p2);
    if (call.request == nullptr || !name) return kFailed;
    for (const auto& [variable, value] : call.request->cgiVariables) {
        if (variable == *name) return WriteOutputText(value, a.p3, a.p4);
    }
    return kNotFound;
}

std::uint32_t GetVirtualHost(CallContext& call, const ServerArguments& a) {
    if (call.request == nullptr) return kFailed;
    return WriteOutputText(call.request->virtualHost, a.p1, a.p2);
}

// The response.

std::uint32_t SetResponseStatus(CallContext& call, const ServerArguments& a) {
    std::optional<std::string> status = ReadInputText(a.p1, a.p2);
    if (call.response == nullptr || !status) return kFailed;
    int number = 0;
    auto [end, error] = std::from_chars(status->data(), status->data() + status->size(), number);
    if (error != std::errc() || end != status->data() + status->size() || number < 200 ||
        number > 599) {
        return code::kInvalidParameterValue;
    }
    call.response->status = number;
    call.response->statusMessage = ReadInputText(a.p3, a.p4).value_or("");
    return code::kOk;
}

std::uint32_t SetRedirect(CallContext& call, const ServerArguments& a) {
    std::optional<std::string> location = ReadInputText(a.p1, a.p2);
    if (call.response == nullptr || !location) return kFailed;
    // A line break would let the address write headers of its own.
    if (location->find_first_of("\r\n") != std::string::npos) return code::kInvalidParameterValue;
    call.response->location = *location;
    return code::kOk;
}

// Folders and files.

std::uint32_t GetModuleFolder(CallContext& call, const ServerArguments& a) {
    return WriteOutputText(FolderText(call.services.paths.ModuleFolder()), a.p1, a.p2);
}

std::uint32_t ResolveDataFolder(CallContext& call, const ServerArguments& a) {
    std::optional<std::string> name = ReadInputText(a.p1, a.p2);
    if (!name) return kFailed;
    std::optional<std::filesystem::path> folder = call.services.paths.DataFolder(*name);
    if (!folder) return code::kInvalidParameterValue;
    return WriteOutputText(FolderText(*folder), a.p1, a.p2);
}

std::uint32_t ResolvePagePath(CallContext& call, const ServerArguments& a) {
    std::optional<std::string> location = ReadInputText(a.p1, a.p2);
    if (call.request == nullptr || !location) return kFailed;
    std::optional<std::filesystem::path> path =
        call.services.paths.ResolvePageLocation(*location, call.request->pageFolder);
    if (!path) {
        call.services.log.Write("refused", "page location outside the site: " + *location);
        return code::kInvalidParameterValue;
    }
    return WriteOutputText(path->string(), a.p1, a.p2);
}

// Preferences of the region.

std::uint32_t GetPreference(CallContext& call, const ServerArguments& a) {
    std::optional<std::string> key = ReadInputText(a.p1, a.p2);
    if (!key) return kFailed;
    return Answer(call.services.preferences.Get(call.services.region, *key), a.p3, a.p4);
}

std::uint32_t SetPreference(CallContext& call, const ServerArguments& a) {
    std::optional<std::string> key = ReadInputText(a.p1, a.p2);
    std::optional<std::string> value = ReadInputText(a.p3, a.p4);
    if (!key || !value) return kFailed;
    return call.services.preferences.Set(call.services.region, *key, *value) ? code::kOk : kFailed;
}

std::uint32_t RemovePreference(CallContext& call, const ServerArguments& a) {
    std::optional<std::string> key = ReadInputText(a.p1, a.p2);
    if (!key) return kFailed;
    return call.services.preferences.Remove(call.services.region, *key) ? code::kOk : kFailed;
}

struct ServerServiceEntry {
    std::uint32_t code;
    ServerService service;
};

constexpr ServerServiceEntry kServerServices[] = {
    {code::kWriteOutput, WriteOutput},
    {code::kWriteLog, WriteLog},
    {code::kReportError, ReportError},
    {code::kRegisterModuleName, RegisterText<&ModuleRegistration::name>},
    {code::kRegisterModuleVersion, RegisterText<&ModuleRegistration::version>},
    {code::kRegisterModuleAuthor, RegisterText<&ModuleRegistration::author>},
    {code::kRegisterVersionTracker, RegisterText<&ModuleRegistration::versionTracker>},
    {code::kRegisterTag, RegisterTag},
    {code::kRegisterAction, RegisterAction},
    {code::kGetTagName, GetTagName},
    {code::kGetTagParameter, GetTagParameter},
    {code::kGetTagBody, GetTagBody},
    {code::kGetActionName, GetActionName},
    {code::kGetPathArgument, GetArgument<&RequestData::pathArguments>},
    {code::kGetPathArgumentAt, GetArgumentAt<&RequestData::pathArguments>},
    {code::kGetPostArgument, GetArgument<&RequestData::postArguments>},
    {code::kGetPostArgumentAt, GetArgumentAt<&RequestData::postArguments>},
    {code::kGetCgiVariable, GetCgiVariable},
    {code::kSetResponseStatus, SetResponseStatus},
    {code::kSetRedirect, SetRedirect},
    {code::kGetVirtualHost, GetVirtualHost},
    {code::kGetModuleFolder, GetModuleFolder},
    {code::kResolveDataFolder, ResolveDataFolder},
    {code::kResolvePagePath, ResolvePagePath},
    {code::kGetPreference, GetPreference},
    {code::kSetPreference, SetPreference},
    {code::kRemovePreference, RemovePreference},
};

}  // namespace

extern "C" std::uint32_t KRI_HOSTCALL HostServerCallback(KRIWord context, KRIWord serviceCode,
                                                         KRIWord p1, KRIWord p2, KRIWord p3,
                                                         KRIWord p4, KRIWord p5) {
    if (context == 0) return kFailed;
    try {
        for (const ServerServiceEntry& entry : kServerServices) {
            if (entry.code == serviceCode) {
                return entry.service(*reinterpret_cast<CallContext*>(context),
                                     ServerArguments{p1, p2, p3, p4, p5});
            }
        }
        return code::kUnknownSelector;
    } catch (...) {
        return kFailed;
    }
}

extern "C" void* KRI_HOSTCALL HostAllocate(KRIWord byteCount) {
    return std::malloc(byteCount == 0 ? 1 : byteCount);
}

extern "C" void KRI_HOSTCALL HostRelease(void* block) { std::free(block); }

}  // namespace devhost
