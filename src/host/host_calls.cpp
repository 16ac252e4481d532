#include "host/host_calls.h"

#include "host/callback_arguments.h"
#include "host/four_char_code.h"

namespace kri {
namespace {

using host::CallServer;
using host::CallWithRegrow;
using host::InputText;
using host::OutputText;
using host::Word;

// Initial capacities of the host's answers.
constexpr std::uint32_t kNameCapacity = 32;
constexpr std::uint32_t kValueCapacity = 32;
constexpr std::uint32_t kBodyCapacity = 63;
constexpr std::uint32_t kActionCapacity = 64;
constexpr std::uint32_t kFolderCapacity = 256;
constexpr std::uint32_t kStatusTextSize = 16;

bool SendText(KRIRequest& request, std::uint32_t code, const KRIString& text) {
    InputText in(text);
    return CallServer(request, code, in.Bytes(), in.Count()) == code::kOk;
}

bool SendTexts(KRIRequest& request, std::uint32_t code, const KRIString& first,
               const KRIString& second) {
    InputText a(first), b(second);
    return CallServer(request, code, a.Bytes(), a.Count(), b.Bytes(), b.Count()) == code::kOk;
}

// A service answering one text in the buffer at p1/p2.
bool ReceiveText(KRIRequest& request, std::uint32_t code, std::uint32_t capacity, KRIString& out) {
    OutputText answer(capacity);
    const std::uint32_t result = CallWithRegrow(
        [&] { return CallServer(request, code, answer.Bytes(), answer.Count()); }, answer);
    out = result == code::kOk ? answer.Text() : KRIString();
    return result == code::kOk;
}

// A name the host answers in the buffer at p1/p2 ('MTag', 'MAct'). The protocol does not
// examine the result of these calls, so the name is taken whatever the host returned; a
// host that wrote nothing gives the empty name.
KRINameKey ReceiveName(KRIRequest& request, std::uint32_t code, std::uint32_t capacity) {
    OutputText answer(capacity);
    CallWithRegrow([&] { return CallServer(request, code, answer.Bytes(), answer.Count()); },
                   answer);
    return KRINameKey(answer.Name(), true);
}

// A service taking a name at p1/p2 and answering a value at p3/p4, with a number at p5.
bool ReceiveNamedValue(KRIRequest& request, std::uint32_t code, const KRIString& name,
                       std::uint32_t number, bool sendNumber, KRIString& out) {
    InputText in(name);
    OutputText answer(kValueCapacity);
    const std::uint32_t result = CallWithRegrow(
        [&] {
            return CallServer(request, code, in.Bytes(), in.Count(), answer.Bytes(),
                              answer.Count(), sendNumber ? Word(&number) : 0);
        },
        answer);
    if (result != code::kOk) return false;
    out = answer.Text();
    return true;
}

bool ReceiveArgument(KRIRequest& request, std::uint32_t code, const KRIString& name,
                     std::uint32_t occurrence, KRIString& out, const KRIString& fallback) {
    if (ReceiveNamedValue(request, code, name, occurrence, true, out)) return true;
    out = fallback;
    return false;
}

bool ReceiveArgumentAt(KRIRequest& request, std::uint32_t code, std::uint32_t position,
                       KRIString& name, KRIString& value) {
    OutputText nameAnswer(kNameCapacity), valueAnswer(kValueCapacity);
    const std::uint32_t result = CallWithRegrow(
        [&] {
            return CallServer(request, code, nameAnswer.Bytes(), nameAnswer.Count(),
                              valueAnswer.Bytes(), valueAnswer.Count(), Word(&position));
        },
        nameAnswer, valueAnswer);
    if (result != code::kOk) return false;
    name = nameAnswer.Text();
    value = valueAnswer.Text();
    return true;
}

// A service that rewrites a text in place ('MRfA', 'MRDF', 'MRCP').
bool Rewrite(KRIRequest& request, std::uint32_t code, KRIString& text, std::uint32_t capacity) {
    OutputText answer(text, capacity);
    const std::uint32_t result = CallWithRegrow(
        [&] { return CallServer(request, code, answer.Bytes(), answer.Count()); }, answer);
    if (result != code::kOk) return false;
    text = answer.Text();
    return true;
}

}  // namespace

bool WriteOutput(KRIRequest& request, const KRIString& text) {
    if (text.IsEmpty()) return true;
    std::uint32_t count = text.Length();
    return CallServer(request, code::kWriteOutput, Word(text.CStr()), Word(&count)) == code::kOk;
}

bool WriteLog(KRIRequest& request, const KRIString& text) {
    InputText in(text);
    std::uint32_t kind = code::kLogEntryError;
    return CallServer(request, code::kWriteLog, in.Bytes(), in.Count(), 0, 0, Word(&kind)) ==
           code::kOk;
}

bool ReportError(KRIRequest& request, const KRIString& message, const KRIString& explanation) {
    return SendTexts(request, code::kReportError, message, explanation);
}

bool RegisterModuleName(KRIRequest& request, const KRIString& text) {
    return SendText(request, code::kRegisterModuleName, text);
}

bool RegisterModuleVersion(KRIRequest& request, const KRIString& text) {
    return SendText(request, code::kRegisterModuleVersion, text);
}

bool RegisterModuleAuthor(KRIRequest& request, const KRIString& text) {
    return SendText(request, code::kRegisterModuleAuthor, text);
}

bool RegisterVersionTracker(KRIRequest& request, const KRIString& text) {
    return SendText(request, code::kRegisterVersionTracker, text);
}

bool RegisterTag(KRIRequest& request, const KRIString& name) {
    InputText in(name);
    std::uint32_t flag = 1;
    return CallServer(request, code::kRegisterTag, in.Bytes(), in.Count(), 0, 0, Word(&flag)) ==
           code::kOk;
}

bool RegisterAction(KRIRequest& request, KRINameKey& action) {
    KRIString name = action.Name();
    if (!Rewrite(request, code::kRegisterAction, name, kNameCapacity)) return false;
    action = KRINameKey(name, true);
    return true;
}

KRINameKey GetTagName(KRIRequest& request) {
    return ReceiveName(request, code::kGetTagName, kNameCapacity);
}

KRINameKey GetActionName(KRIRequest& request) {
    return ReceiveName(request, code::kGetActionName, kActionCapacity);
}

bool GetParameter(KRIRequest& request, const KRINameKey& name, std::uint32_t occurrence,
                  KRIString& out, const KRIString& fallback) {
    return ReceiveArgument(request, code::kGetTagParameter, name.Name(), occurrence, out, fallback);
}

bool GetParameterKey(KRIRequest& request, const KRINameKey& name, std::uint32_t occurrence,
                     KRINameKey& out, const KRINameKey& fallback) {
    KRIString value;
    if (!GetParameter(request, name, occurrence, value, KRIString())) {
        out = fallback;
        return false;
    }
    out = KRINameKey(value, true);
    return true;
}

bool GetParameterBoolean(KRIRequest& request, const KRINameKey& name, std::uint32_t occurrence,
                         bool& out, bool fallback) {
    KRIString value;
    if (!GetParameter(request, name, occurrence, value, KRIString())) {
        out = fallback;
        return false;
    }
    out = value.ToBoolean();
    return true;
}

bool GetRequiredParameter(KRIRequest& request, const KRINameKey& name, std::uint32_t occurrence,
                          KRIString& out) {
    if (GetParameter(request, name, occurrence, out, KRIString())) return true;
    const KRIString tag = GetTagName(request).Name();
    const KRIString& parameter = name.Name();
    const KRIString message = KRIString("An &lt;") + tag +
                              "&gt; tag was found but it is missing its &quot;" + parameter +
                              "&quot; parameter.";
    const KRIString explanation = KRIString("Check the &lt;") + tag +
                                  "&gt; tag to see if the &quot;" + parameter +
                                  "&quot; parameter is missing or misspelled.";
    ReportError(request, message, explanation);
    return false;
}

KRIString GetTagBody(KRIRequest& request) {
    KRIString body;
    std::uint32_t count = kBodyCapacity;
    char* buffer = body.GetBuffer(count);
    std::uint32_t result = CallServer(request, code::kGetTagBody, Word(buffer), Word(&count));
    if (result == code::kBufferTooSmall && count > kBodyCapacity && count <= host::kMaxHostText) {
        body.ReleaseBuffer(0);
        const std::uint32_t capacity = count;
        buffer = body.GetBuffer(capacity);
        result = CallServer(request, code::kGetTagBody, Word(buffer), Word(&count));
        if (count > capacity) count = capacity;
    } else if (count > kBodyCapacity) {
        count = kBodyCapacity;
    }
    body.ReleaseBuffer(result == code::kOk ? std::int32_t(count) : 0);
    return body;
}

bool GetPathArgument(KRIRequest& request, const KRIString& name, std::uint32_t occurrence,
                     KRIString& out, const KRIString& fallback) {
    return ReceiveArgument(request, code::kGetPathArgument, name, occurrence, out, fallback);
}

bool GetPathArgumentAt(KRIRequest& request, std::uint32_t position, KRIString& name,
                       KRIString& value) {
    return ReceiveArgumentAt(request, code::kGetPathArgumentAt, position, name, value);
}

bool GetPostArgument(KRIRequest& request, const KRIString& name, std::uint32_t occurrence,
                     KRIString& out, const KRIString& fallback) {
    return ReceiveArgument(request, code::kGetPostArgument, name, occurrence, out, fallback);
}

bool GetPostArgumentAt(KRIRequest& request, std::uint32_t position, KRIString& name,
                       KRIString& value) {
    return ReceiveArgumentAt(request, code::kGetPostArgumentAt, position, name, value);
}

KRIString GetCgiVariable(KRIRequest& request, const KRIString& name) {
    KRIString value;
    if (!ReceiveNamedValue(request, code::kGetCgiVariable, name, 0, false, value))
        return KRIString();
    return value;
}

bool SetResponseStatus(KRIRequest& request, std::uint16_t status, const KRIString& message) {
    const char* text = "200";
    switch (status) {
        case 302: text = "302"; break;
        case 401: text = "401"; break;
        case 404: text = "404"; break;
        default: break;
    }
    char statusText[kStatusTextSize] = {};
    KRIString(text).CopyTo(statusText, kStatusTextSize);
    std::uint32_t count = kStatusTextSize;
    InputText m(message);
    return CallServer(request, code::kSetResponseStatus, Word(statusText), Word(&count), m.Bytes(),
                      m.Count()) == code::kOk;
}

bool SetRedirect(KRIRequest& request, const KRIString& address) {
    return SendText(request, code::kSetRedirect, address);
}

KRIString GetVirtualHost(KRIRequest& request) {
    KRIString name;
    ReceiveText(request, code::kGetVirtualHost, kNameCapacity, name);
    return name;
}

KRIString GetModuleFolder(KRIRequest& request) {
    KRIString folder;
    ReceiveText(request, code::kGetModuleFolder, kFolderCapacity, folder);
    return folder;
}

KRIString ResolveDataFolder(KRIRequest& request, const KRIString& name) {
    KRIString path = name;
    return Rewrite(request, code::kResolveDataFolder, path, kFolderCapacity) ? path : KRIString();
}

bool ResolvePagePath(KRIRequest& request, KRIString& location) {
    return Rewrite(request, code::kResolvePagePath, location, location.Length() + 1);
}

bool GetPreference(KRIRequest& request, const KRIString& key, KRIString& out,
                   const KRIString& fallback) {
    if (ReceiveNamedValue(request, code::kGetPreference, key, 0, false, out)) return true;
    out = fallback;
    return false;
}

bool SetPreference(KRIRequest& request, const KRIString& key, const KRIString& value) {
    return SendTexts(request, code::kSetPreference, key, value);
}

bool RemovePreference(KRIRequest& request, const KRIString& key) {
    return SendText(request, code::kRemovePreference, key);
}

}  // namespace kri
