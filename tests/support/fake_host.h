// FakeHost: an in-process host for tests. It makes request blocks whose callbacks answer
// from scripted data (tag, parameters, arguments, preferences, folders), checks every
// argument as a strict host would (see CallArguments), records each call, and can fail,
// refuse or misreport on purpose.
//
// Use: script the answers, hand Request(selector) to the module, inspect the records.
//
//   FakeHost host;
//   host.Tag("kriButton").Param("name", "go").Param("value", "Go");
//   KRIRequest request = host.Request(code::kTag);
//   LoadedModule module;               // whole-module tests: the built libquillet.so
//   EXPECT_EQ(module(request), 0u);    // unit tests call a module function instead
//   EXPECT_EQ(host.Output(), "...");
//
// Texts are compared exactly except parameter names, which match without regard to ASCII
// case, like a real host. Unscripted answers ('MTag', 'MTBd', 'MVrH', ...) fail with
// 'MNtF'. 'MRfA' answers the name it was given unless RenameAction says otherwise. A call
// that fails leaves the module's buffers and counts as they were. The records of output,
// errors, log lines, registrations, status and redirect hold accepted calls only.
//
// Thread rules: one FakeHost per test, used by one thread; it must outlive every request
// made from it. The allocator it hands out is process-wide and thread-safe; the host's
// destructor cancels the allocator refusals its test set.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/request.h"
#include "support/call_arguments.h"
#include "support/fake_allocator.h"
#include "support/fake_database.h"
#include "support/recorded_call.h"

namespace kri::test {

class FakeHost {
 public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // A request block for `selector` whose context leads back to this host, with both
    // callbacks and the process-wide allocator pair.
    KRIRequest Request(std::uint32_t selector);

    // Scripted answers; each returns *this for chaining.
    FakeHost& Tag(std::string name);                       // 'MTag'
    FakeHost& Param(std::string name, std::string value);  // 'MTPm'; repeat for occurrences
    FakeHost& Body(std::string body);                      // 'MTBd'
    FakeHost& Action(std::string name);                    // 'MAct'
    FakeHost& PathArg(std::string name, std::string value);  // 'MPAr', 'MPAI'; in order
    FakeHost& PostArg(std::string name, std::string value);  // 'MFAr', 'MFAI'; in order
    FakeHost& Cgi(std::string name, std::string value);      // 'MCGI'
    FakeHost& VirtualHost(std::string name);                 // 'MVrH'
    FakeHost& ModuleFolder(std::string path);                // 'MUPF'
    FakeHost& DataFolder(std::string name, std::string path);    // 'MRDF'
    FakeHost& PagePath(std::string location, std::string path);  // 'MRCP'
    FakeHost& Preference(std::string key, std::string value);    // 'MGPr'
    FakeHost& RenameAction(std::string hostName);                // 'MRfA'
    // Answers the database callback with `database` instead of failing every call.
    FakeHost& UseDatabase(std::unique_ptr<FakeDatabase> database);

    // Faults, by service code; each returns *this.
    // Fails every call of `code` with 'MUnk', or only its nth call (counting from 0).
    FakeHost& Fail(std::uint32_t code, int nth = -1);
    // Answers 'MBtS' to every call of `code` that has an answer, also to the repeated call.
    FakeHost& TooSmallTwice(std::uint32_t code);
    // On success sets the counts of `code` above the capacity the module offered.
    FakeHost& OverstateCount(std::uint32_t code);

    // Records.
    const std::vector<Call>& Calls() const { return calls_; }
    std::vector<Call> CallsOf(std::uint32_t code) const;
    std::string Output() const;  // the 'MWtS' texts, joined
    Pairs Errors() const;        // 'MSEI': message, explanation
    std::vector<std::string> LogLines() const;  // 'MWtL'
    // The texts registered with a code ('MRMN', 'MRMV', 'MRMA', 'MRVt', 'MRfT', 'MRfA').
    std::vector<std::string> Registered(std::uint32_t code) const;
    std::optional<std::pair<std::string, std::string>> Status() const;  // 'MHRS': last
    std::optional<std::string> Redirect() const;                        // 'MHRU': last
    // The preference as the module left it ('MSPr', 'MRPr').
    std::optional<std::string> StoredPreference(const std::string& key) const;

    FakeAllocator& Allocator() { return FakeAllocator::Instance(); }

 private:
    struct Service;
    template <typename Field>
    FakeHost& Set(Field& field, std::string value) {
        field = std::move(value);
        return *this;
    }
    FakeHost& Add(Pairs& pairs, std::string name, std::string value) {
        pairs.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    static const Service* FindService(std::uint32_t code);
    static FakeHost* Live(KRIWord context);
    static std::uint32_t KRI_HOSTCALL OnServer(KRIWord context, KRIWord code, KRIWord p1,
                                               KRIWord p2, KRIWord p3, KRIWord p4,
                                               KRIWord p5);
    static std::uint32_t KRI_HOSTCALL OnDatabase(KRIWord context, KRIWord code, KRIWord p1,
                                                 KRIWord p2, KRIWord p3, KRIWord p4,
                                                 KRIWord p5, KRIWord p6);
    using Answerer = std::uint32_t (FakeHost::*)(std::uint32_t code, CallArguments& args,
                                                 bool fails);
    static std::uint32_t Dispatch(KRIWord context, KRIWord code, const KRIWord* words,
                                  std::size_t count, Answerer answer) noexcept;
    // Records one call of either callback and has `answer` decode and answer it.
    std::uint32_t Serve(std::uint32_t code, const KRIWord* words, std::size_t count,
                        Answerer answer);
    std::uint32_t AnswerServer(std::uint32_t code, CallArguments& args, bool fails);
    std::uint32_t AnswerDatabase(std::uint32_t code, CallArguments& args, bool fails);
    bool Fails(std::uint32_t code, int nth) const;
    CallArguments::Faults FaultsOf(std::uint32_t code) const;
    // Text `index` of every accepted call of `code`, in call order.
    std::vector<std::string> AcceptedTexts(std::uint32_t code, std::size_t index) const;

    // Handlers of the server codes; the arguments are decoded and checked already. The
    // templates serve every code that differs from another only in where its answer lives.
    std::uint32_t Accept(CallArguments& args);
    template <std::optional<std::string> FakeHost::*answer>
    std::uint32_t Scripted(CallArguments& args);
    template <std::map<std::string, std::string> FakeHost::*table>
    std::uint32_t Lookup(CallArguments& args);
    template <Pairs FakeHost::*pairs, bool anyCase>
    std::uint32_t Occurrence(CallArguments& args);
    template <Pairs FakeHost::*pairs>
    std::uint32_t Position(CallArguments& args);
    std::uint32_t RegisterAction(CallArguments& args);
    std::uint32_t SetPreference(CallArguments& args);
    std::uint32_t RemovePreference(CallArguments& args);

    std::optional<std::string> tag_, body_, action_, virtualHost_, moduleFolder_,
        actionRename_;
    Pairs params_, pathArgs_, postArgs_;
    std::map<std::string, std::string> cgi_, dataFolders_, pagePaths_, preferences_;
    std::unique_ptr<FakeDatabase> database_;

    std::map<std::uint32_t, std::set<int>> failures_;  // code -> call numbers; -1: all
    std::set<std::uint32_t> tooSmallTwice_, overstated_;
    std::map<std::uint32_t, int> seen_;  // calls made so far, by code
    std::vector<Call> calls_;
};

}  // namespace kri::test
