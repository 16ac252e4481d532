// The server callback of FakeHost: the argument layout of every service code, and the
// handlers that answer them from the scripted data.
#include <algorithm>
#include <cctype>
#include <iterator>

#include "host/four_char_code.h"
#include "support/fake_host.h"

namespace kri::test {
namespace {

// What a service code passes in a slot.
enum class Arg : std::uint8_t {
    kNone,         // 0
    kText,         // input text, count = length + 1
    kCountedText,  // input text, count = length ('MWtS')
    kStatus,       // NUL-terminated text in a 16-byte buffer ('MHRS')
    kBuffer,       // output text
    kInOut,        // in-out text
    kNumber,       // pointer to a 32-bit number
};

bool Decode(CallArguments& args, Arg kind, std::size_t slot) {
    switch (kind) {
        case Arg::kNone: return true;
        case Arg::kText: return args.Text(slot);
        case Arg::kCountedText: return args.CountedText(slot);
        case Arg::kStatus: return args.FixedText(slot, 16);
        case Arg::kBuffer: return args.Buffer(slot);
        case Arg::kInOut: return args.InOut(slot);
        case Arg::kNumber: return args.Number(slot);
    }
    return false;
}

bool SameText(const std::string& a, const std::string& b, bool anyCase) {
    if (!anyCase) return a == b;
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

// A server code: what it passes in (p1, p2), (p3, p4) and p5, and who answers it.
struct FakeHost::Service {
    std::uint32_t code;
    Arg first, second, number;
    std::uint32_t (FakeHost::*serve)(CallArguments& args);
};

const FakeHost::Service* FakeHost::FindService(std::uint32_t code) {
    using enum Arg;
    static const Service services[] = {
        {code::kWriteOutput, kCountedText, kNone, kNone, &FakeHost::Accept},
        {code::kWriteLog, kText, kNone, kNumber, &FakeHost::Accept},
        {code::kReportError, kText, kText, kNone, &FakeHost::Accept},
        {code::kRegisterModuleName, kText, kNone, kNone, &FakeHost::Accept},
        {code::kRegisterModuleVersion, kText, kNone, kNone, &FakeHost::Accept},
        {code::kRegisterModuleAuthor, kText, kNone, kNone, &FakeHost::Accept},
        {code::kRegisterVersionTracker, kText, kNone, kNone, &FakeHost::Accept},
        {code::kRegisterTag, kText, kNone, kNumber, &FakeHost::Accept},
        {code::kRegisterAction, kInOut, kNone, kNone, &FakeHost::RegisterAction},
        {code::kGetTagName, kBuffer, kNone, kNone, &FakeHost::Scripted<&FakeHost::tag_>},
        {code::kGetTagParameter, kText, kBuffer, kNumber,
         &FakeHost::Occurrence<&FakeHost::params_, true>},
        {code::kGetTagBody, kBuffer, kNone, kNone, &FakeHost::Scripted<&FakeHost::body_>},
        {code::kGetActionName, kBuffer, kNone, kNone, &FakeHost::Scripted<&FakeHost::action_>},
        {code::kGetPathArgument, kText, kBuffer, kNumber,
         &FakeHost::Occurrence<&FakeHost::pathArgs_, false>},
        {code::kGetPathArgumentAt, kBuffer, kBuffer, kNumber,
         &FakeHost::Position<&FakeHost::pathArgs_>},
        {code::kGetPostArgument, kText, kBuffer, kNumber,
         &FakeHost::Occurrence<&FakeHost::postArgs_, false>},
        {code::kGetPostArgumentAt, kBuffer, kBuffer, kNumber,
         &FakeHost::Position<&FakeHost::postArgs_>},
        {code::kGetCgiVariable, kText, kBuffer, kNone, &FakeHost::Lookup<&FakeHost::cgi_>},
        {code::kSetResponseStatus, kStatus, kText, kNone, &FakeHost::Accept},
        {code::kSetRedirect, kText, kNone, kNone, &FakeHost::Accept},
        {code::kGetVirtualHost, kBuffer, kNone, kNone,
         &FakeHost::Scripted<&FakeHost::virtualHost_>},
        {code::kGetModuleFolder, kBuffer, kNone, kNone,
         &FakeHost::Scripted<&FakeHost::moduleFolder_>},
        {code::kResolveDataFolder, kInOut, kNone, kNone,
         &FakeHost::Lookup<&FakeHost::dataFolders_>},
        {code::kResolvePagePath, kInOut, kNone, kNone, &FakeHost::Lookup<&FakeHost::pagePaths_>},
        {code::kGetPreference, kText, kBuffer, kNone, &FakeHost::Lookup<&FakeHost::preferences_>},
        {code::kSetPreference, kText, kText, kNone, &FakeHost::SetPreference},
        {code::kRemovePreference, kText, kNone, kNone, &FakeHost::RemovePreference},
    };
    auto found = std::find_if(std::begin(services), std::end(services),
                              [code](const Service& s) { return s.code == code; });
    return found == std::end(services) ? nullptr : found;
}

std::uint32_t FakeHost::AnswerServer(std::uint32_t code, CallArguments& args, bool fails) {
    const Service* service = FindService(code);
    if (service == nullptr) return code::kUnknownSelector;
    Decode(args, service->first, 0);
    Decode(args, service->second, 2);
    Decode(args, service->number, 4);
    if (!args.RestZero()) return code::kInvalidParameterValue;
    if (fails) return code::kUnknownError;
    return (this->*service->serve)(args);
}

// Codes whose texts are all the host needs: the call record holds them.
std::uint32_t FakeHost::Accept(CallArguments&) { return code::kOk; }

template <std::optional<std::string> FakeHost::*answer>
std::uint32_t FakeHost::Scripted(CallArguments& args) {
    const std::optional<std::string>& text = this->*answer;
    return text ? args.Answer({*text}) : code::kNotFound;
}

// Answers the text found under the first input text.
template <std::map<std::string, std::string> FakeHost::*table>
std::uint32_t FakeHost::Lookup(CallArguments& args) {
    const auto& entries = this->*table;
    auto found = entries.find(args.TextAt(0));
    return found == entries.end() ? code::kNotFound : args.Answer({found->second});
}

// Answers the value of the nth pair named by the input text, n being the number.
template <FakeHost::Pairs FakeHost::*pairs, bool anyCase>
std::uint32_t FakeHost::Occurrence(CallArguments& args) {
    const std::string& name = args.TextAt(0);
    std::uint32_t skip = args.NumberAt(0);
    for (const auto& [key, value] : this->*pairs) {
        if (SameText(key, name, anyCase) && skip-- == 0) return args.Answer({value});
    }
    return code::kNotFound;
}

// Answers the name and value of the pair at the position the number gives.
template <FakeHost::Pairs FakeHost::*pairs>
std::uint32_t FakeHost::Position(CallArguments& args) {
    const Pairs& entries = this->*pairs;
    const std::uint32_t position = args.NumberAt(0);
    if (position >= entries.size()) return code::kNotFound;
    return args.Answer({entries[position].first, entries[position].second});
}

std::uint32_t FakeHost::RegisterAction(CallArguments& args) {
    return args.Answer({actionRename_ ? *actionRename_ : args.TextAt(0)});
}

std::uint32_t FakeHost::SetPreference(CallArguments& args) {
    preferences_[args.TextAt(0)] = args.TextAt(1);
    return code::kOk;
}

std::uint32_t FakeHost::RemovePreference(CallArguments& args) {
    preferences_.erase(args.TextAt(0));
    return code::kOk;
}

}  // namespace kri::test
