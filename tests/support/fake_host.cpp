#include "support/fake_host.h"

#include <gtest/gtest.h>

#include <mutex>

#include "host/four_char_code.h"

namespace kri::test {
namespace {

// The hosts alive in the process, so a callback with a stale or foreign context is caught
// instead of followed.
std::mutex liveMutex;
std::set<const FakeHost*>& LiveHosts() {
    static std::set<const FakeHost*> hosts;
    return hosts;
}

}  // namespace

FakeHost::FakeHost() {
    std::lock_guard lock(liveMutex);
    LiveHosts().insert(this);
}

FakeHost::~FakeHost() {
    Allocator().ClearFaults();
    std::lock_guard lock(liveMutex);
    LiveHosts().erase(this);
}

FakeHost* FakeHost::Live(KRIWord context) {
    auto* host = reinterpret_cast<FakeHost*>(context);
    std::lock_guard lock(liveMutex);
    if (LiveHosts().count(host) == 0) {
        ADD_FAILURE() << "fake host: callback with a context that is no live FakeHost";
        return nullptr;
    }
    return host;
}

KRIRequest FakeHost::Request(std::uint32_t selector) {
    KRIRequest request{};
    // The module never reads these; a recognisable value shows up if it does.
    request.hostReserved[0] = request.hostReserved[1] = KRIWord(0x5EEDF00Du);
    request.context = reinterpret_cast<KRIWord>(this);
    request.selector = selector;
    request.serverCallback = &OnServer;
    request.databaseCallback = &OnDatabase;
    request.allocate = &FakeAllocator::Allocate;
    request.release = &FakeAllocator::Release;
    return request;
}

std::uint32_t FakeHost::OnServer(KRIWord context, KRIWord code, KRIWord p1, KRIWord p2,
                                 KRIWord p3, KRIWord p4, KRIWord p5) {
    const KRIWord words[] = {p1, p2, p3, p4, p5};
    return Dispatch(context, code, words, 5, &FakeHost::AnswerServer);
}

std::uint32_t FakeHost::OnDatabase(KRIWord context, KRIWord code, KRIWord p1, KRIWord p2,
                                   KRIWord p3, KRIWord p4, KRIWord p5, KRIWord p6) {
    const KRIWord words[] = {p1, p2, p3, p4, p5, p6};
    return Dispatch(context, code, words, 6, &FakeHost::AnswerDatabase);
}

std::uint32_t FakeHost::Dispatch(KRIWord context, KRIWord code, const KRIWord* words,
                                 std::size_t count, Answerer answer) noexcept {
    // The callbacks are entered from module code, which nothing may unwind through.
    try {
        FakeHost* host = Live(context);
        if (host == nullptr) return code::kUnknownError;
        return host->Serve(std::uint32_t(code), words, count, answer);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "fake host: " << error.what();
        return code::kUnknownError;
    }
}

std::uint32_t FakeHost::Serve(std::uint32_t code, const KRIWord* words, std::size_t count,
                              Answerer answer) {
    const bool fails = Fails(code, seen_[code]++);
    Call& call = calls_.emplace_back();
    call.code = code;
    CallArguments args(words, count, call, FaultsOf(code));
    call.result = (this->*answer)(code, args, fails);
    return call.result;
}

std::uint32_t FakeHost::AnswerDatabase(std::uint32_t code, CallArguments& args, bool fails) {
    if (fails || database_ == nullptr) return code::kUnknownError;
    const std::uint32_t result = database_->Serve(code, args);
    args.RestZero();
    return args.Violated() ? code::kInvalidParameterValue : result;
}

bool FakeHost::Fails(std::uint32_t code, int nth) const {
    auto found = failures_.find(code);
    return found != failures_.end() && (found->second.count(-1) || found->second.count(nth));
}

CallArguments::Faults FakeHost::FaultsOf(std::uint32_t code) const {
    return {tooSmallTwice_.count(code) > 0, overstated_.count(code) > 0};
}

FakeHost& FakeHost::Tag(std::string name) { return Set(tag_, std::move(name)); }
FakeHost& FakeHost::Body(std::string body) { return Set(body_, std::move(body)); }
FakeHost& FakeHost::Action(std::string name) { return Set(action_, std::move(name)); }
FakeHost& FakeHost::VirtualHost(std::string name) { return Set(virtualHost_, std::move(name)); }
FakeHost& FakeHost::ModuleFolder(std::string path) { return Set(moduleFolder_, std::move(path)); }
FakeHost& FakeHost::RenameAction(std::string name) { return Set(actionRename_, std::move(name)); }

FakeHost& FakeHost::Param(std::string name, std::string value) {
    return Add(params_, std::move(name), std::move(value));
}

FakeHost& FakeHost::PathArg(std::string name, std::string value) {
    return Add(pathArgs_, std::move(name), std::move(value));
}

FakeHost& FakeHost::PostArg(std::string name, std::string value) {
    return Add(postArgs_, std::move(name), std::move(value));
}

FakeHost& FakeHost::Cgi(std::string name, std::string value) {
    return Set(cgi_[std::move(name)], std::move(value));
}

FakeHost& FakeHost::DataFolder(std::string name, std::string path) {
    return Set(dataFolders_[std::move(name)], std::move(path));
}

FakeHost& FakeHost::PagePath(std::string location, std::string path) {
    return Set(pagePaths_[std::move(location)], std::move(path));
}

FakeHost& FakeHost::Preference(std::string key, std::string value) {
    return Set(preferences_[std::move(key)], std::move(value));
}

FakeHost& FakeHost::UseDatabase(std::unique_ptr<FakeDatabase> database) {
    database_ = std::move(database);
    return *this;
}

FakeHost& FakeHost::Fail(std::uint32_t code, int nth) {
    failures_[code].insert(nth < 0 ? -1 : nth);
    return *this;
}

FakeHost& FakeHost::TooSmallTwice(std::uint32_t code) {
    tooSmallTwice_.insert(code);
    return *this;
}

FakeHost& FakeHost::OverstateCount(std::uint32_t code) {
    overstated_.insert(code);
    return *this;
}

std::vector<Call> FakeHost::CallsOf(std::uint32_t code) const {
    std::vector<Call> found;
    for (const Call& call : calls_) {
        if (call.code == code) found.push_back(call);
    }
    return found;
}

std::vector<std::string> FakeHost::AcceptedTexts(std::uint32_t code, std::size_t index) const {
    std::vector<std::string> texts;
    for (const Call& call : calls_) {
        if (call.code == code && call.result == code::kOk) texts.push_back(call.texts.at(index));
    }
    return texts;
}

std::string FakeHost::Output() const {
    std::string output;
    for (const std::string& text : AcceptedTexts(code::kWriteOutput, 0)) output += text;
    return output;
}

FakeHost::Pairs FakeHost::Errors() const {
    const auto messages = AcceptedTexts(code::kReportError, 0);
    const auto explanations = AcceptedTexts(code::kReportError, 1);
    Pairs errors;
    for (std::size_t i = 0; i < messages.size(); ++i)
        errors.emplace_back(messages[i], explanations[i]);
    return errors;
}

std::vector<std::string> FakeHost::LogLines() const {
    return AcceptedTexts(code::kWriteLog, 0);
}

std::vector<std::string> FakeHost::Registered(std::uint32_t code) const {
    return AcceptedTexts(code, 0);
}

std::optional<std::pair<std::string, std::string>> FakeHost::Status() const {
    const auto statuses = AcceptedTexts(code::kSetResponseStatus, 0);
    if (statuses.empty()) return std::nullopt;
    return std::pair(statuses.back(), AcceptedTexts(code::kSetResponseStatus, 1).back());
}

std::optional<std::string> FakeHost::Redirect() const {
    const auto addresses = AcceptedTexts(code::kSetRedirect, 0);
    if (addresses.empty()) return std::nullopt;
    return addresses.back();
}

std::optional<std::string> FakeHost::StoredPreference(const std::string& key) const {
    auto found = preferences_.find(key);
    if (found == preferences_.end()) return std::nullopt;
    return found->second;
}

}  // namespace kri::test
