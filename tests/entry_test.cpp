// The built module, loaded as a host loads it, driven through ProcessKRIRequest: its
// export, registration, dispatch of unknown events, memory routing and exhausted memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/four_char_code.h"
#include "support/fake_allocator.h"
#include "support/fake_host.h"
#include "support/loaded_module.h"
#include "support/memory_database.h"
#include "support/scratch_folder.h"

namespace kri {
namespace {

using test::FakeHost;
using test::LoadedModule;

// The module's tags in registration order; a build registers a prefix-ordered subset.
const std::vector<std::string> kAllTags = {"kriButton",   "kriPathArgument", "kriPGP",
                                           "kriPostArgument", "kriSendMail", "kriValidateData"};

// Sends the initialise request alone and returns its result; what the module registered stays in
// host's record for the caller to examine.
std::uint32_t Initialize(const LoadedModule& module, FakeHost& host) {
    KRIRequest request = host.Request(code::kInitialize);
    return module(request);
}

TEST(Entry, ExportsOnlyProcessKRIRequest) {
    const LoadedModule module;
    EXPECT_EQ(module.ExportedSymbols(), std::vector<std::string>{"ProcessKRIRequest"});
}

TEST(Entry, InitializeRegistersInOrder) {
    const LoadedModule module;
    FakeHost host;
    EXPECT_EQ(Initialize(module, host), code::kOk);
    std::vector<std::uint32_t> codes;
    for (const auto& call : host.Calls()) codes.push_back(call.code);
    // Guards the begin() + 4 range and the back() below, which need the four descriptive
    // registrations and at least one more call.
    ASSERT_GE(codes.size(), 5u);
    // The first four calls and the last one are fixed. The tags lie between them, and their number
    // depends on the build, so they are checked separately.
    EXPECT_EQ(std::vector<std::uint32_t>(codes.begin(), codes.begin() + 4),
              (std::vector<std::uint32_t>{code::kRegisterModuleName, code::kRegisterModuleVersion,
                                          code::kRegisterModuleAuthor,
                                          code::kRegisterVersionTracker}));
    EXPECT_EQ(codes.back(), code::kRegisterAction);
    EXPECT_EQ(host.Registered(code::kRegisterModuleName), std::vector<std::string>{"Quillet"});
    EXPECT_EQ(host.Registered(code::kRegisterModuleVersion),
              std::vector<std::string>{QUILLET_VERSION});
    EXPECT_EQ(host.Registered(code::kRegisterModuleAuthor),
              std::vector<std::string>{"Ondrell Software, Inc."});
    EXPECT_EQ(host.Registered(code::kRegisterVersionTracker),
              std::vector<std::string>{"https://quillet.example/versions"});
    EXPECT_EQ(host.Registered(code::kRegisterAction), std::vector<std::string>{"SendMail"});

    // Checks that the registered tags are a subsequence of kAllTags. Each search starts behind the
    // previous match: after kriButton, then kriPGP, next points at kriPostArgument. A repeated or
    // swapped tag is then no longer found and the search ends at end().
    const auto tags = host.Registered(code::kRegisterTag);
    auto next = kAllTags.begin();
    for (const auto& tag : tags) {
        next = std::find(next, kAllTags.end(), tag);
        // Must be an ASSERT: incrementing next when it equals end() would be undefined.
        ASSERT_NE(next, kAllTags.end()) << tag << " registered out of order or unknown";
        ++next;
    }
    for (const auto& call : host.CallsOf(code::kRegisterTag))
        EXPECT_EQ(call.numbers, std::vector<std::uint32_t>{1});
    EXPECT_TRUE(host.CallsOf(code::kWriteOutput).empty());
}

// A failed registration must change the result of the initialise request but not cut it short. The
// reference host, which fails nothing, supplies the expected number of calls, so the test holds
// for whatever tags the build contains.
TEST(Entry, EveryRegistrationIsTriedWhenOneFails) {
    for (std::uint32_t failing : {code::kRegisterModuleName, code::kRegisterModuleVersion,
                                  code::kRegisterModuleAuthor, code::kRegisterVersionTracker,
                                  code::kRegisterAction}) {
        const LoadedModule module;
        FakeHost reference, host;
        Initialize(module, reference);
        host.Fail(failing);
        EXPECT_EQ(Initialize(module, host), code::kUnknownError);
        // The fake host records a call even when it fails it, so equal counts mean that no
        // registration was skipped.
        EXPECT_EQ(host.Calls().size(), reference.Calls().size());
    }
}

TEST(Entry, UnknownSelectorCallsNothing) {
    const LoadedModule module;
    FakeHost host;
    Initialize(module, host);
    // The module was initialised through another host, so this record starts empty and a single
    // callback would show at the end.
    FakeHost quiet;
    for (std::uint32_t selector : {FourCharCode("MXyz"), 0u, 0xFFFFFFFFu}) {
        KRIRequest request = quiet.Request(selector);
        EXPECT_EQ(module(request), code::kUnknownSelector);
    }
    if (sizeof(KRIWord) > 4) {
        // A selector is a 32-bit code; a wider value is no event of ours.
        KRIRequest wide = quiet.Request(code::kTag);
        // Sets all bits above the low 32 and puts the tag code into the low half. With 64-bit
        // words that is 0xFFFFFFFF00000000 + kTag, which a module that cut the selector to 32 bits
        // would take for a tag request.
        wide.selector = (~KRIWord(0) - 0xFFFFFFFFu) + code::kTag;
        EXPECT_EQ(module(wide), code::kUnknownSelector);
    }
    EXPECT_TRUE(quiet.Calls().empty());
}

TEST(Entry, TerminateWritesNothing) {
    const LoadedModule module;
    FakeHost host;
    Initialize(module, host);
    KRIRequest request = host.Request(code::kTerminate);
    EXPECT_EQ(module(request), code::kOk);
    EXPECT_TRUE(host.CallsOf(code::kWriteOutput).empty());
}

// A tag of another module still costs two calls, because the preference is read before the name is
// matched.
TEST(Entry, UnmatchedTagReadsNameAndPreferenceAndWritesNothing) {
    const LoadedModule module;
    FakeHost init;
    Initialize(module, init);
    FakeHost host;
    host.Tag("otherModuleTag");
    KRIRequest request = host.Request(code::kTag);
    EXPECT_EQ(module(request), code::kOk);
    // The exact count also rules out a write or an error report; as an ASSERT it guards the
    // indexing below.
    ASSERT_EQ(host.Calls().size(), 2u);
    EXPECT_EQ(host.Calls()[0].code, code::kGetTagName);
    EXPECT_EQ(host.Calls()[1].code, code::kGetPreference);
    EXPECT_EQ(host.Calls()[1].texts, std::vector<std::string>{"otherModuleTag"});
}

TEST(Entry, BlocksTakenFromTheHostAreGivenBack) {
    const LoadedModule module;
    FakeHost host;
    auto& allocator = host.Allocator();
    Initialize(module, host);
    // Taken after initialisation, since the module may keep blocks from there until it terminates.
    // Only what the requests below add has to go back to zero.
    const std::size_t live = allocator.LiveBlocks();
    const std::size_t total = allocator.TotalAllocations();
    // Several rounds with a new host each, so that a block kept per request adds up in LiveBlocks.
    for (int i = 0; i < 3; ++i) {
        FakeHost page;
        page.Tag(std::string(40, 'x')).Preference(std::string(40, 'x'), std::string(50, 'y'));
        KRIRequest request = page.Request(code::kTag);
        module(request);
        KRIRequest prefs = page.Request(code::kGetPreferencesPage);
        module(prefs);
    }
    // Without this check the comparison of live blocks would also pass if the requests allocated
    // nothing.
    EXPECT_GT(allocator.TotalAllocations(), total) << "requests allocate from the host";
    EXPECT_EQ(allocator.LiveBlocks(), live);
    EXPECT_EQ(allocator.ForeignReleases(), 0u) << "no block from before 'MIni' went to the host";
}

// The fake host's server callback, and one in front of it that answers the tag and
// action names as the fake does but reports a failure for them: the protocol does not
// examine that result.
KRIServerCallback fakeServer = nullptr;

// Forwards first, so that the buffers and the host's record are filled as usual, and then changes
// kOk alone. A kBufferTooSmall passes through unchanged, because the module must still see it to
// repeat the call with a larger buffer.
std::uint32_t KRI_HOSTCALL NamesAnsweredAsFailures(KRIWord context, KRIWord service, KRIWord p1,
                                                   KRIWord p2, KRIWord p3, KRIWord p4, KRIWord p5) {
    const std::uint32_t result = fakeServer(context, service, p1, p2, p3, p4, p5);
    const bool name = service == code::kGetTagName || service == code::kGetActionName;
    return name && result == code::kOk ? code::kUnknownError : result;
}

// Saves the original callback before replacing it. Call it once per request: on a second call
// fakeServer would become NamesAnsweredAsFailures itself, which would then call itself without
// end.
void ReportNamesAsFailures(KRIRequest& request) {
    fakeServer = request.serverCallback;
    request.serverCallback = &NamesAnsweredAsFailures;
}

// The button's name in the output proves the whole path: the tag name was used in spite of the
// reported failure, it matched, and the parameters were read afterwards.
TEST(Entry, TagNameIsTakenWhateverTheHostsResult) {
    const LoadedModule module;
    FakeHost init;
    Initialize(module, init);
    FakeHost host;
    host.Tag("kriButton").Param("name", "go").Param("value", "Go");
    KRIRequest request = host.Request(code::kTag);
    ReportNamesAsFailures(request);
    EXPECT_EQ(module(request), code::kOk);
    EXPECT_NE(host.Output().find("name=\"go\""), std::string::npos) << host.Output();
}

// 'MAct' runs the action for its registered name in any case of letters, and for no
// other; the action, given no report, logs that it refused one.
TEST(Entry, ActionRunsForItsOwnNameAlone) {
    const LoadedModule module;
    FakeHost init;
    Initialize(module, init);
    struct Case {
        const char* name;
        std::string action;
        bool nameReportedAsFailure;
        bool runs;
    };
    // The near misses differ in one way each: "SendMai1" has the right length but a digit at the
    // end, "SendMails" has the right name as its beginning, and the empty name is a prefix of any
    // name.
    const Case cases[] = {
        {"its own name", "SendMail", false, true},
        {"in capitals", "SENDMAIL", false, true},
        {"another action's name", "SendMai1", false, false},
        {"its name and more", "SendMails", false, false},
        {"the empty name", "", false, false},
        {"its own name with a failing result", "SendMail", true, true},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.Action(c.action);
        KRIRequest request = host.Request(code::kAction);
        if (c.nameReportedAsFailure) ReportNamesAsFailures(request);
        EXPECT_EQ(module(request), code::kOk) << c.name;
        // The log line stands for the action having run, since the action given no report logs its
        // refusal exactly once.
        EXPECT_EQ(host.LogLines().size(), c.runs ? 1u : 0u) << c.name;
        EXPECT_TRUE(host.CallsOf(code::kWriteOutput).empty()) << c.name;
        if (!c.runs) {
            EXPECT_EQ(host.Calls().size(), 1u) << c.name << ": only the name is asked for";
        }
    }
}

// After 'MTrm' the module holds no block of the host's allocator, which the server may
// drop before it unloads the module: the action name the host chose at registration
// included.
TEST(Entry, NothingOfTheHostsAllocatorIsHeldPastTerminate) {
    // Compares live blocks between two terminated states. In between the module is initialised,
    // serves a tag and builds the preferences page, so blocks kept by any of these would show at
    // the end.
    const LoadedModule module;
    auto& allocator = test::FakeAllocator::Instance();
    FakeHost first;
    KRIRequest firstTerminate = first.Request(code::kTerminate);
    module(firstTerminate);  // the module may have served earlier tests of this process
    // Has to follow the terminate request above; otherwise blocks still held from earlier use
    // would be part of the baseline and their later release would spoil the comparison.
    const std::size_t before = allocator.LiveBlocks();
    FakeHost init;
    // Makes the host answer the action registration with a 40-character name, which the module has
    // to keep for later 'MAct' requests.
    init.RenameAction(std::string(40, 'A'));
    ASSERT_EQ(Initialize(module, init), code::kOk);
    FakeHost page;
    page.Tag("kriButton").Param("name", "go").Param("value", "Go");
    KRIRequest tag = page.Request(code::kTag);
    EXPECT_EQ(module(tag), code::kOk);
    EXPECT_FALSE(page.Output().empty());
    FakeHost admin;
    KRIRequest preferences = admin.Request(code::kGetPreferencesPage);
    module(preferences);
    // Confirms that something is held at this point, so that the return to the baseline below has
    // a meaning.
    EXPECT_GT(allocator.LiveBlocks(), before) << "the renamed action lives in the host's memory";
    FakeHost last;
    // Terminate comes through a different host object than initialise did; the blocks still go
    // back to the one allocator that all the hosts share.
    KRIRequest terminate = last.Request(code::kTerminate);
    EXPECT_EQ(module(terminate), code::kOk);
    EXPECT_EQ(allocator.LiveBlocks(), before);
}

// One request of each tag as a page makes it, scripted on a fresh host; kriSendMail in
// its administration mode, which starts no mail thread, on an empty log the module lays
// out itself.
struct TagRequest {
    // The script is run again for each attempt, always on a new host, so it must set up everything
    // the request needs and keep no state from one run to the next.
    const char* name;
    std::function<void(FakeHost&)> script;
};

// The administration script holds data by reference, so the list must not outlive the folder. The
// armored text is copied into its script.
std::vector<TagRequest> EveryTag(const test::ScratchFolder& data, const std::string& armored) {
    return {
        {"kriButton",
         [](FakeHost& h) { h.Tag("kriButton").Param("name", "go").Param("value", "Go"); }},
        {"kriPathArgument",
         [](FakeHost& h) {
             h.Tag("kriPathArgument")
                 .Param("mode", "returnAll")
                 .PathArg("a", "1")
                 .PathArg("b", "2");
         }},
        {"kriPostArgument",
         [](FakeHost& h) { h.Tag("kriPostArgument").Param("name", "f").PostArg("f", "x"); }},
        {"kriPGP encrypting",
         [](FakeHost& h) { h.Tag("kriPGP").Param("passPhrase", "secret").Body("a text to hide"); }},
        {"kriPGP decrypting",
         [armored](FakeHost& h) {
             // The pass phrase must be the one that armored was encrypted with, or the request
             // would take the path of a failed decryption instead.
             h.Tag("kriPGP")
                 .Param("mode", "decryptWithPhrase")
                 .Param("passPhrase", "secret")
                 .Body(armored);
         }},
        {"kriSendMail administration",
         [&data](FakeHost& h) {
             // Installed anew on each host, so every run begins with an empty database, however
             // far the refused run before it got.
             test::InstallMemoryDatabase(h);
             h.Tag("kriSendMail").Param("mode", "admin").Cgi("SCRIPT_NAME", "/admin/mail.html");
             h.VirtualHost("shop.example").DataFolder("QV", data.Path());
         }},
        {"kriValidateData",
         [](FakeHost& h) {
             h.Tag("kriValidateData").Param("data", "abc123").Param("type", "string");
             h.Param("format", "regularExpression").Param("regularExpression", "[a-z]+[0-9]*");
         }},
    };
}

// What one request of a tag gave, and what it took of the host's allocator.
struct Outcome {
    // Granted and refused are differences over one request, not the allocator's running totals.
    std::uint32_t result;
    std::size_t granted, refused, errors;
};

// The parameter refuse is the number, counted from 1, of the allocation to refuse; 0 refuses none.
// The counters are read after the script has run and just before the request, so that setting up
// the host is not counted.
Outcome Serve(const LoadedModule& module, const TagRequest& tag, std::size_t refuse) {
    auto& allocator = test::FakeAllocator::Instance();
    FakeHost host;
    tag.script(host);
    const std::size_t granted = allocator.TotalAllocations();
    const std::size_t refused = allocator.Refusals();
    const std::size_t live = allocator.LiveBlocks();
    allocator.RefuseAllocation(refuse);
    KRIRequest request = host.Request(code::kTag);
    const std::uint32_t result = module(request);
    // Disarms a refusal that was not reached, as in the run past the last allocation, so that it
    // cannot strike in a later request.
    allocator.ClearFaults();
    // A block left behind counts as a leak on the refused runs as well, so every early exit in the
    // module has to release what it took.
    EXPECT_EQ(allocator.LiveBlocks(), live) << tag.name << ", refusal " << refuse << " leaked";
    return {result, allocator.TotalAllocations() - granted, allocator.Refusals() - refused,
            host.Errors().size()};
}

// Refuses each allocation of one request of every tag in turn, from the first to the
// last an unrefused request makes: the request always ends with the tag's own result or
// 'MUnk' and an error report, nothing leaks, and the process lives on.
TEST(Entry, ExhaustedMemoryNeverCrossesTheEntry) {
    const LoadedModule module;
    FakeHost init;
    Initialize(module, init);
    const test::ScratchFolder data;
    // Makes the ciphertext for the decrypting entry with the module itself, before any refusal is
    // armed. The ASSERT stops the test here, since decryption could not be tested without it.
    FakeHost encrypt;
    encrypt.Tag("kriPGP").Param("passPhrase", "secret").Body("a text to hide");
    KRIRequest encryption = encrypt.Request(code::kTag);
    ASSERT_EQ(module(encryption), code::kOk);
    for (const TagRequest& tag : EveryTag(data, encrypt.Output())) {
        // This run measures how many allocations the request makes. If it makes 12, the loop
        // refuses number 1 to 12 in turn, and the run after it arms number 13, which must never be
        // reached.
        const Outcome unrefused = Serve(module, tag, 0);
        // With a count of zero the loop below would not run and the tag would pass untested.
        ASSERT_GT(unrefused.granted, 0u) << tag.name; 
        for (std::size_t n = 1; n <= unrefused.granted; ++n) {
            const Outcome refused = Serve(module, tag, n);
            EXPECT_EQ(refused.refused, 1u)
                << tag.name << ": allocation " << n << " was not reached";
            // The same result as without refusal is accepted, because a tag may cope with the lost
            // allocation itself. Any other result has to be 'MUnk' together with an error report.
            if (refused.result != unrefused.result) {
                EXPECT_EQ(refused.result, code::kUnknownError) << tag.name << ", refusal " << n;
                EXPECT_GE(refused.errors, 1u) << tag.name << ", refusal " << n;
            }
        }
        const Outcome past = Serve(module, tag, unrefused.granted + 1);
        EXPECT_EQ(past.refused, 0u) << tag.name << ": the walk ended before the request did";
        // Also shows that the refused runs left nothing behind that changes the tag's answer.
        EXPECT_EQ(past.result, unrefused.result) << tag.name;
    }
    // A tag that no module part claims suffices here: the request still has to fetch its name and
    // preference and end with kOk.
    FakeHost after;
    after.Tag("x");
    KRIRequest request = after.Request(code::kTag);
    EXPECT_EQ(module(request), code::kOk) << "the module still serves after the failures";
}

// Memory is refused for the tag request alone; initialisation runs before it with a working
// allocator.
TEST(Entry, RefusingEveryAllocationIsAnswered) {
    const LoadedModule module;
    FakeHost host;
    Initialize(module, host);
    host.Tag("anything");
    host.Allocator().RefuseAll(true);
    KRIRequest request = host.Request(code::kTag);
    const std::uint32_t result = module(request);
    host.Allocator().RefuseAll(false);
    EXPECT_EQ(result, code::kUnknownError);
    // The report has to reach the host although no allocation succeeds, so producing it cannot
    // depend on memory from the host. It must also be sent once, not at several levels.
    ASSERT_EQ(host.Errors().size(), 1u);
    EXPECT_NE(host.Errors()[0].first.find("ran out of memory"), std::string::npos);
}

}  // namespace
}  // namespace kri
