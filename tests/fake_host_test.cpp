// Self-tests of the fake host: its callbacks are driven directly, the way the module calls
// them, so every tag test can trust what the fake host answers and records.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>

#include "host/four_char_code.h"
#include "support/fake_host.h"
#include "support/loaded_module.h"

namespace kri::test {
namespace {

// The callbacks take all their arguments as KRIWord, so pointers travel as integers of that type.
template <typename T>
KRIWord W(T* pointer) {
    return reinterpret_cast<KRIWord>(pointer);
}

// An input text as the module passes it: the bytes with their NUL, count = length + 1.
struct InText {
    // The order of the members matters: count is computed from bytes, which must be constructed
    // first. "Quillet" gives a count of 8, seven letters and the NUL that std::string keeps behind
    // its data.
    explicit InText(std::string text)
        : bytes(std::move(text)), count(std::uint32_t(bytes.size() + 1)) {}
    KRIWord Bytes() { return W(bytes.data()); }
    // Hands out the address of the member, not its value, so the object has to live until the
    // callback returns.
    KRIWord Count() { return W(&count); }
    std::string bytes;
    std::uint32_t count;
};

// An output or in-out buffer of a given capacity, followed by guard bytes the host must
// leave alone.
struct OutBuffer {
    static constexpr std::size_t kGuard = 16;
    // Differs from the '#' with which the fake host fills unused room, so a fill that runs too far
    // is noticed as well.
    static constexpr char kGuardByte = '\x7F';

    // Allocates 16 bytes more than it admits to the host: a capacity of 32 gives a vector of 48.
    // Since the host overwrites count, capacity keeps the original size.
    explicit OutBuffer(std::uint32_t capacity)
        : bytes(capacity + kGuard, kGuardByte), capacity(capacity), count(capacity) {}
    KRIWord Bytes() { return W(bytes.data()); }
    KRIWord Count() { return W(&count); }
    // Takes the length from count, because an answer carries no NUL. The minimum keeps the read
    // inside the buffer when the host reports more than the capacity, as it does for
    // kBufferTooSmall or an overstated count.
    std::string Text() const { return std::string(bytes.data(), std::min(count, capacity)); }
    bool GuardIntact() const {
        return std::all_of(bytes.end() - kGuard, bytes.end(),
                           [](char c) { return c == kGuardByte; });
    }
    std::vector<char> bytes;
    std::uint32_t capacity;
    std::uint32_t count;
};

// An in-out buffer: the input text and its NUL at the front.
struct InOutBuffer : OutBuffer {
    // The input and its NUL must fit the capacity, so "mail/a.txt" needs at least 11. A longer
    // input would overwrite the guard bytes and, beyond them, run past the vector.
    InOutBuffer(std::uint32_t capacity, const std::string& input) : OutBuffer(capacity) {
        std::copy(input.c_str(), input.c_str() + input.size() + 1, bytes.begin());
    }
};

// The module's side of the callbacks.
class ModuleSide {
 public:
    // Takes one request and reaches the host through its context and function pointers alone, as
    // the module does. The host must outlive this object.
    explicit ModuleSide(FakeHost& host) : request_(host.Request(code::kTag)) {}
    // Arguments a service does not use default to 0, which the fake host insists on: it reports a
    // stray value as a failure.
    std::uint32_t Server(std::uint32_t code, KRIWord p1 = 0, KRIWord p2 = 0, KRIWord p3 = 0,
                         KRIWord p4 = 0, KRIWord p5 = 0) {
        return request_.serverCallback(request_.context, code, p1, p2, p3, p4, p5);
    }
    std::uint32_t Database(std::uint32_t code, KRIWord p1 = 0, KRIWord p2 = 0, KRIWord p3 = 0,
                           KRIWord p4 = 0, KRIWord p5 = 0, KRIWord p6 = 0) {
        return request_.databaseCallback(request_.context, code, p1, p2, p3, p4, p5, p6);
    }
    // A service with one input text and nothing else.
    std::uint32_t Send(std::uint32_t code, const std::string& text) {
        // The text exists only during the call, so whatever the host records has to be its own
        // copy.
        InText in(text);
        return Server(code, in.Bytes(), in.Count());
    }
    // A service with one output buffer in p1, p2.
    std::uint32_t Receive(std::uint32_t code, OutBuffer& out) {
        // Also serves in-out texts: an InOutBuffer passes as an OutBuffer, with its input already
        // in the bytes.
        return Server(code, out.Bytes(), out.Count());
    }
    // A service with a name in p1, p2 and a buffer in p3, p4.
    std::uint32_t Lookup(std::uint32_t code, const std::string& name, OutBuffer& out) {
        InText in(name);
        return Server(code, in.Bytes(), in.Count(), out.Bytes(), out.Count());
    }
    // The same with the occurrence index in p5.
    std::uint32_t Lookup(std::uint32_t code, const std::string& name, std::uint32_t occurrence,
                         OutBuffer& out) {
        InText in(name);
        // The index is passed by address; the parameter is a copy local to this method and stays
        // valid for the length of the call.
        return Server(code, in.Bytes(), in.Count(), out.Bytes(), out.Count(), W(&occurrence));
    }
    // A service with two buffers and a position ('MPAI', 'MFAI').
    std::uint32_t At(std::uint32_t code, std::uint32_t position, OutBuffer& name,
                     OutBuffer& value) {
        // The position is the index among all arguments of the kind, not among those sharing a
        // name, and both buffers are filled by the one call.
        return Server(code, name.Bytes(), name.Count(), value.Bytes(), value.Count(),
                      W(&position));
    }

 private:
    KRIRequest request_;
};

// The context is the address of the host itself, by which the callbacks find their way back, so a
// request must not be used after its host is gone.
TEST(FakeHostTest, RequestLeadsBackToTheHost) {
    FakeHost host;
    const KRIRequest request = host.Request(code::kInitialize);
    EXPECT_EQ(request.context, W(&host));
    EXPECT_EQ(request.selector, code::kInitialize);
    EXPECT_NE(request.serverCallback, nullptr);
    EXPECT_NE(request.databaseCallback, nullptr);
    EXPECT_EQ(request.allocate, &FakeAllocator::Allocate);
    EXPECT_EQ(request.release, &FakeAllocator::Release);
}

TEST(FakeHostTest, RecordsTextsTheModuleSends) {
    FakeHost host;
    ModuleSide module(host);
    std::string page = "<b>hi</b>";
    // Page output is counted without a terminator, here 9 for nine characters, unlike the texts
    // sent through InText, whose count includes the NUL.
    std::uint32_t pageCount = std::uint32_t(page.size());
    EXPECT_EQ(module.Server(code::kWriteOutput, W(page.data()), W(&pageCount)), code::kOk);
    EXPECT_EQ(module.Server(code::kWriteOutput, W(page.data()), W(&pageCount)), code::kOk);
    // Two writes are joined in the order they came, with nothing between them.
    EXPECT_EQ(host.Output(), "<b>hi</b><b>hi</b>");

    InText line("mail failed");
    // The kind goes in p5 by address; p3 and p4 are unused by this service and have to be 0.
    std::uint32_t kind = code::kLogEntryError;
    EXPECT_EQ(module.Server(code::kWriteLog, line.Bytes(), line.Count(), 0, 0, W(&kind)),
              code::kOk);
    EXPECT_EQ(host.LogLines(), std::vector<std::string>{"mail failed"});
    EXPECT_EQ(host.Calls().back().numbers, std::vector<std::uint32_t>{code::kLogEntryError});

    InText message("An &lt;x&gt; tag"), explanation("Check it");
    EXPECT_EQ(module.Server(code::kReportError, message.Bytes(), message.Count(),
                            explanation.Bytes(), explanation.Count()),
              code::kOk);
    // Message and explanation are kept as one pair, and the entity text is recorded as sent, not
    // decoded.
    EXPECT_EQ(host.Errors(), (FakeHost::Pairs{{"An &lt;x&gt; tag", "Check it"}}));

    EXPECT_EQ(module.Send(code::kRegisterModuleName, "Quillet"), code::kOk);
    EXPECT_EQ(host.Registered(code::kRegisterModuleName), std::vector<std::string>{"Quillet"});
    EXPECT_EQ(module.Send(code::kSetRedirect, "/failed.html"), code::kOk);
    EXPECT_EQ(host.Redirect(), "/failed.html");
}

TEST(FakeHostTest, StatusTravelsInASixteenByteBuffer) {
    FakeHost host;
    ModuleSide module(host);
    // The count for the status is the size of the whole array, 16, not the length of "404" plus
    // one. The initialiser sets the remaining bytes to zero, so the text is terminated.
    char status[16] = "404";
    std::uint32_t statusCount = 16;
    InText message("Not Found");
    // Before the module sets a status there is none, which differs from an empty one.
    EXPECT_FALSE(host.Status());
    EXPECT_EQ(module.Server(code::kSetResponseStatus, W(status), W(&statusCount),
                            message.Bytes(), message.Count()),
              code::kOk);
    EXPECT_EQ(host.Status(), std::pair(std::string("404"), std::string("Not Found")));
}

TEST(FakeHostTest, AnswersTagParametersByOccurrenceWhateverTheCase) {
    FakeHost host;
    // "Subject" stands between the two spellings of "to", so that occurrence 1 shows matches being
    // counted, not list positions: it skips "Subject" and finds the third entry.
    host.Param("to", "a@x.org").Param("Subject", "hi").Param("TO", "b@x.org");
    struct Row {
        const char* name;
        std::string parameter;
        std::uint32_t occurrence;
        std::uint32_t result;
        std::string value;
    };
    const Row rows[] = {
        {"first", "to", 0, code::kOk, "a@x.org"},
        {"second in other case", "to", 1, code::kOk, "b@x.org"},
        {"past the last", "to", 2, code::kNotFound, ""},
        {"name in capitals", "SUBJECT", 0, code::kOk, "hi"},
        {"absent", "cc", 0, code::kNotFound, ""},
    };
    for (const Row& row : rows) {
        ModuleSide module(host);
        OutBuffer out(32);
        EXPECT_EQ(module.Lookup(code::kGetTagParameter, row.parameter, row.occurrence, out),
                  row.result)
            << row.name;
        // Text() means something only after kOk. After a failure count still holds the capacity,
        // and the bytes read would be the initial filling.
        if (row.result == code::kOk) {
            EXPECT_EQ(out.Text(), row.value) << row.name;
        }
        // The record keeps the spelling the module asked with, such as "SUBJECT", and not the one
        // the test scripted.
        EXPECT_EQ(host.Calls().back().texts, std::vector<std::string>{row.parameter}) << row.name;
    }
}

TEST(FakeHostTest, AnswersScriptedNamesAndFailsUnscriptedOnes) {
    FakeHost host;
    host.Tag("kriButton").Action("SendMail").VirtualHost("www.x.org").ModuleFolder("/srv/m/");
    struct Row {
        std::uint32_t code;
        std::uint32_t result;
        std::string text;
    };
    const Row rows[] = {
        {code::kGetTagName, code::kOk, "kriButton"},
        {code::kGetActionName, code::kOk, "SendMail"},
        {code::kGetVirtualHost, code::kOk, "www.x.org"},
        {code::kGetModuleFolder, code::kOk, "/srv/m/"},
        {code::kGetTagBody, code::kNotFound, ""},
    };
    for (const Row& row : rows) {
        ModuleSide module(host);
        OutBuffer out(64);
        // Four characters of the code and a closing NUL.
        char name[5];
        FourCharText(row.code, name);
        EXPECT_EQ(module.Receive(row.code, out), row.result) << name;
        if (row.result == code::kOk) {
            EXPECT_EQ(out.Text(), row.text) << name;
        }
    }
    // A body scripted as empty is answered with kOk and a count of 0, while one that was never
    // scripted gives kNotFound, as the last row above shows. Code reading a body has to keep the
    // two apart.
    host.Body("");
    ModuleSide module(host);
    OutBuffer body(63);
    EXPECT_EQ(module.Receive(code::kGetTagBody, body), code::kOk);
    EXPECT_EQ(body.count, 0u);
}

// Goes through the refusal, the exact fit and the roomy buffer for the same 40-byte value.
TEST(FakeHostTest, AsksForALargerBufferOnceAndNeverWritesPastTheCapacity) {
    FakeHost host;
    const std::string value(40, 'v');
    host.Param("message", value);
    ModuleSide module(host);

    OutBuffer small(32);
    EXPECT_EQ(module.Lookup(code::kGetTagParameter, "message", 0, small), code::kBufferTooSmall);
    // The host overwrites count with the size it needs, which is the length of the value without a
    // terminator.
    EXPECT_EQ(small.count, 40u);
    EXPECT_EQ(small.bytes[0], OutBuffer::kGuardByte) << "wrote into a buffer too small";

    // A buffer of exactly the size named is enough. The guard bytes behind it show that the host
    // adds no NUL after the fortieth byte.
    OutBuffer grown(small.count);
    EXPECT_EQ(module.Lookup(code::kGetTagParameter, "message", 0, grown), code::kOk);
    EXPECT_EQ(grown.Text(), value);
    EXPECT_TRUE(grown.GuardIntact());

    OutBuffer roomy(50);
    EXPECT_EQ(module.Lookup(code::kGetTagParameter, "message", 0, roomy), code::kOk);
    EXPECT_EQ(roomy.count, 40u);
    EXPECT_EQ(std::string(roomy.bytes.begin() + 40, roomy.bytes.begin() + 50), "##########")
        << "the unused rest is filled, so no terminator can be relied on";

    std::vector<std::uint32_t> capacities;
    // Each entry is the capacity offered at the time of the call, although the host changed the
    // count afterwards.
    for (const Call& call : host.CallsOf(code::kGetTagParameter))
        capacities.push_back(call.capacities.at(0));
    EXPECT_EQ(capacities, (std::vector<std::uint32_t>{32, 40, 50}));
}

// "kriPGP" would fit into 32 bytes, so both refusals are forced. They let a test see what the
// module does when the size it was told to use is refused in turn, with a still larger one named.
TEST(FakeHostTest, TooSmallTwiceRefusesTheRepeatedCall) {
    FakeHost host;
    host.Tag("kriPGP").TooSmallTwice(code::kGetTagName);
    ModuleSide module(host);
    OutBuffer first(32);
    EXPECT_EQ(module.Receive(code::kGetTagName, first), code::kBufferTooSmall);
    EXPECT_GT(first.count, 32u);
    // Sized as the first answer demands, which would satisfy a host without this setting.
    OutBuffer second(first.count);
    EXPECT_EQ(module.Receive(code::kGetTagName, second), code::kBufferTooSmall);
    EXPECT_GT(second.count, first.count);
    EXPECT_TRUE(second.GuardIntact());
}

// Simulates a host that reports more bytes than the buffer holds: the result is kOk, the count
// exceeds 32, and yet only the buffer itself was written.
TEST(FakeHostTest, OverstatedCountExceedsTheCapacityButTheBytesStayInside) {
    FakeHost host;
    host.Cgi("SCRIPT_NAME", "/mail.html").OverstateCount(code::kGetCgiVariable);
    ModuleSide module(host);
    OutBuffer out(32);
    EXPECT_EQ(module.Lookup(code::kGetCgiVariable, "SCRIPT_NAME", out), code::kOk);
    EXPECT_GT(out.count, 32u);
    // Reads the bytes directly, because Text() would cut the overstated count to the capacity and
    // return the rest of the buffer along with the ten characters.
    EXPECT_EQ(std::string(out.bytes.data(), 10), "/mail.html");
    EXPECT_TRUE(out.GuardIntact());
}

// For these services one buffer carries the question in and the answer out, so its capacity has to
// suit whichever of the two is longer.
TEST(FakeHostTest, InOutTextsAreReplacedByTheAnswer) {
    FakeHost host;
    host.DataFolder("Quillet", "/var/lib/quillet/data").PagePath("mail/a.txt", "/srv/mail/a.txt");
    ModuleSide module(host);

    InOutBuffer action(32, "SendMail");
    EXPECT_EQ(module.Receive(code::kRegisterAction, action), code::kOk);
    EXPECT_EQ(action.Text(), "SendMail") << "accepted under its own name";
    EXPECT_EQ(host.Registered(code::kRegisterAction), std::vector<std::string>{"SendMail"});

    InOutBuffer folder(256, "Quillet");
    EXPECT_EQ(module.Receive(code::kResolveDataFolder, folder), code::kOk);
    EXPECT_EQ(folder.Text(), "/var/lib/quillet/data");

    // Eleven bytes just hold the input and its NUL, while the answer has 15 characters. The retry
    // starts from a fresh buffer with the input in it, and 15 bytes suffice, because the answer
    // needs no terminator.
    InOutBuffer page(11, "mail/a.txt");
    EXPECT_EQ(module.Receive(code::kResolvePagePath, page), code::kBufferTooSmall);
    EXPECT_EQ(page.count, 15u);
    InOutBuffer grown(15, "mail/a.txt");
    EXPECT_EQ(module.Receive(code::kResolvePagePath, grown), code::kOk);
    EXPECT_EQ(grown.Text(), "/srv/mail/a.txt");

    InOutBuffer unknown(8, "b.txt");
    EXPECT_EQ(module.Receive(code::kResolvePagePath, unknown), code::kNotFound);
    // The comparison as a C string relies on the NUL of the input still being in place after the
    // failure.
    EXPECT_STREQ(unknown.bytes.data(), "b.txt") << "a failed call leaves the text alone";
    EXPECT_EQ(unknown.count, 8u);
}

// The host may accept the action under another name than the one offered; the text left in the
// buffer is the name that counts.
TEST(FakeHostTest, RenamedActionAnswersTheHostsName) {
    FakeHost host;
    host.RenameAction("sendmail");
    ModuleSide module(host);
    InOutBuffer action(32, "SendMail");
    EXPECT_EQ(module.Receive(code::kRegisterAction, action), code::kOk);
    EXPECT_EQ(action.Text(), "sendmail");
}

TEST(FakeHostTest, AnswersArgumentsByPositionAndByName) {
    FakeHost host;
    // The subject is 32 characters long and so fills the 32-byte value buffer below to the last
    // byte, an exact fit that must not be refused.
    host.PostArg("to", "a@x.org").PostArg("subject", "A rather long subject line of 40")
        .PostArg("to", "b@x.org").PathArg("id", "7");
    ModuleSide module(host);

    OutBuffer name(32), value(32);
    // Positions count from 0, so 1 is the subject. Position 3 lies past the three post arguments;
    // the path argument is kept in a list of its own.
    EXPECT_EQ(module.At(code::kGetPostArgumentAt, 1, name, value), code::kOk);
    EXPECT_EQ(name.Text(), "subject");
    EXPECT_EQ(value.Text(), "A rather long subject line of 40");
    OutBuffer pastName(32), pastValue(32);
    EXPECT_EQ(module.At(code::kGetPostArgumentAt, 3, pastName, pastValue), code::kNotFound);

    OutBuffer second(32);
    // The lookup by name counts occurrences of "to" alone, so occurrence 1 is the third argument
    // posted.
    EXPECT_EQ(module.Lookup(code::kGetPostArgument, "to", 1, second), code::kOk);
    EXPECT_EQ(second.Text(), "b@x.org");
    OutBuffer anyCase(32);
    EXPECT_EQ(module.Lookup(code::kGetPostArgument, "TO", 0, anyCase), code::kNotFound)
        << "argument names are exact";
    OutBuffer path(32);
    EXPECT_EQ(module.Lookup(code::kGetPathArgument, "id", 0, path), code::kOk);
    EXPECT_EQ(path.Text(), "7");
}

// The caller must be able to tell which buffer to enlarge: the count of the value becomes 40,
// while that of the name stays at its capacity of 32, not at the length of "n".
TEST(FakeHostTest, TwoBufferAnswerAsksOnlyForTheOneTooSmall) {
    FakeHost host;
    host.PathArg("n", std::string(40, 'x'));
    ModuleSide module(host);
    OutBuffer name(32), value(32);
    EXPECT_EQ(module.At(code::kGetPathArgumentAt, 0, name, value), code::kBufferTooSmall);
    EXPECT_EQ(name.count, 32u);
    EXPECT_EQ(value.count, 40u);
    EXPECT_TRUE(name.GuardIntact());
}

TEST(FakeHostTest, StoresAndRemovesPreferences) {
    FakeHost host;
    host.Preference("kriButton", "no");
    ModuleSide module(host);
    OutBuffer out(32);
    EXPECT_EQ(module.Lookup(code::kGetPreference, "kriButton", out), code::kOk);
    EXPECT_EQ(out.Text(), "no");
    OutBuffer absent(32);
    EXPECT_EQ(module.Lookup(code::kGetPreference, "kriPGP", absent), code::kNotFound);

    InText key("kriPGP"), value("no");
    EXPECT_EQ(module.Server(code::kSetPreference, key.Bytes(), key.Count(), value.Bytes(),
                            value.Count()),
              code::kOk);
    // Read from the host's own store, which shows that the module's call changed it and was not
    // merely recorded.
    EXPECT_EQ(host.StoredPreference("kriPGP"), "no");
    EXPECT_EQ(module.Send(code::kRemovePreference, "kriButton"), code::kOk);
    EXPECT_EQ(host.StoredPreference("kriButton"), std::nullopt);
}

TEST(FakeHostTest, FailsEveryCallOrOnlyTheNth) {
    FakeHost host;
    // The index counts calls of that code from 0, so 1 fails the second registration and the third
    // succeeds again. Without an index every call of the code fails.
    host.Fail(code::kRegisterTag, 1).Fail(code::kWriteOutput);
    ModuleSide module(host);
    std::uint32_t flag = 1;
    std::vector<std::uint32_t> results;
    for (const char* tag : {"kriButton", "kriPGP", "kriSendMail"}) {
        InText name(tag);
        results.push_back(
            module.Server(code::kRegisterTag, name.Bytes(), name.Count(), 0, 0, W(&flag)));
    }
    EXPECT_EQ(results, (std::vector<std::uint32_t>{code::kOk, code::kUnknownError, code::kOk}));
    // A failed call has no effect on what is registered, although it appears in the call record.
    EXPECT_EQ(host.Registered(code::kRegisterTag),
              (std::vector<std::string>{"kriButton", "kriSendMail"}));
    EXPECT_EQ(host.CallsOf(code::kRegisterTag).at(1).texts, std::vector<std::string>{"kriPGP"})
        << "a failed call is still recorded";

    std::string page = "x";
    std::uint32_t pageCount = 1;
    EXPECT_EQ(module.Server(code::kWriteOutput, W(page.data()), W(&pageCount)),
              code::kUnknownError);
    EXPECT_EQ(host.Output(), "");
}

// A code the fake does not know and a database call with no database installed must both fail
// visibly, and both are recorded, so that a test can find out what the module attempted.
TEST(FakeHostTest, UnknownCodesAreRecordedAndFailed) {
    FakeHost host;
    ModuleSide module(host);
    EXPECT_EQ(module.Server(FourCharCode("MXyz")), code::kUnknownSelector);
    std::uint32_t handle = 0, mode = code::kAccessShared;
    InText name("KRIMailLog"), empty("");
    EXPECT_EQ(module.Database(code::kDatabaseOpen, W(&handle), name.Bytes(), name.Count(),
                              empty.Bytes(), empty.Count(), W(&mode)),
              code::kUnknownError)
        << "no database installed";
    ASSERT_EQ(host.Calls().size(), 2u);
    EXPECT_EQ(host.Calls()[0].code, FourCharCode("MXyz"));
    EXPECT_EQ(host.Calls()[1].code, code::kDatabaseOpen);
}

// A database that knows one name, to show the seam decodes and records its arguments.
class OneDatabase : public FakeDatabase {
 public:
    // The arguments are indexed from 0: the handle is p1, the texts start at p2 and p4, each with
    // its count behind it, and the mode is p6. TextAt(0) instead counts the texts decoded so far,
    // so it has to follow Text(1).
    std::uint32_t Serve(std::uint32_t code, CallArguments& args) override {
        if (code != code::kDatabaseOpen) return code::kUnknownError;
        std::uint32_t* handle = args.OutNumber(0);
        // Stops at the first argument that cannot be used. The handle is written only after all
        // checks and the name have passed, so a failed open leaves the caller's variable alone.
        if (handle == nullptr || !args.Text(1) || !args.Text(3) || !args.Number(5))
            return code::kUnknownError;
        if (args.TextAt(0) != "KRIMailLog") return code::kNotFound;
        *handle = 7;
        return code::kOk;
    }
};

TEST(FakeHostTest, InstalledDatabaseAnswersTheDatabaseCallback) {
    FakeHost host;
    host.UseDatabase(std::make_unique<OneDatabase>());
    ModuleSide module(host);
    // Makes the same call for different names; the mode and both texts are locals that live until
    // the callback has returned.
    auto open = [&](const std::string& database, std::uint32_t& handle) {
        std::uint32_t mode = code::kAccessExclusive;
        InText name(database), empty("");
        return module.Database(code::kDatabaseOpen, W(&handle), name.Bytes(), name.Count(),
                               empty.Bytes(), empty.Count(), W(&mode));
    };
    std::uint32_t handle = 0;
    EXPECT_EQ(open("KRIMailLog", handle), code::kOk);
    EXPECT_EQ(handle, 7u);
    EXPECT_EQ(host.Calls().back().texts, (std::vector<std::string>{"KRIMailLog", ""}));
    // The handle is an output and does not appear among the recorded numbers; only the mode does.
    EXPECT_EQ(host.Calls().back().numbers, std::vector<std::uint32_t>{code::kAccessExclusive});

    std::uint32_t other = 0;
    EXPECT_EQ(open("Other", other), code::kNotFound);
    EXPECT_EQ(other, 0u);
    // A scripted failure covers database codes as well. The name is one the database knows, so the
    // result shows that the failure takes precedence and that no handle is given.
    host.Fail(code::kDatabaseOpen);
    EXPECT_EQ(open("KRIMailLog", other), code::kUnknownError);
    EXPECT_EQ(other, 0u);
}

// Each row breaks a single rule of the calling convention. The fake has to raise a test failure
// with a fitting message and also refuse the call, so that a mistake in the module shows up in
// whichever test provokes it.
TEST(FakeHostTest, ReportsArgumentsAStrictHostRefuses) {
    struct Row {
        const char* name;
        std::function<std::uint32_t(ModuleSide&)> call;
        const char* complaint;
    };
    const Row rows[] = {
        {"count without the terminator",
         [](ModuleSide& m) {
             InText in("Quillet");
             // The count becomes 7, so the byte it ends on is the last letter of "Quillet" and not
             // the NUL.
             --in.count;
             return m.Server(code::kRegisterModuleName, in.Bytes(), in.Count());
         },
         "bytes[count - 1] is no NUL"},
        {"count past an inner NUL",
         [](ModuleSide& m) {
             // Five bytes give a count of 6, and the byte at index 5 is indeed a NUL. The text,
             // however, ends at the inner one after two characters, for which the count would have
             // to be 3.
             InText in(std::string("ab\0cd", 5));
             return m.Server(code::kRegisterModuleName, in.Bytes(), in.Count());
         },
         "is not the text length + 1"},
        {"null count pointer",
         [](ModuleSide& m) {
             InText in("x");
             return m.Server(code::kSetRedirect, in.Bytes(), 0);
         },
         "null text or count"},
        {"capacity 0",
         [](ModuleSide& m) {
             OutBuffer out(32);
             out.count = 0;
             return m.Receive(code::kGetTagName, out);
         },
         "buffer capacity 0"},
        {"in-out text without NUL",
         [](ModuleSide& m) {
             OutBuffer out(4);
             // Overwrites the whole capacity of 4. The guard bytes behind are not NUL either, so a
             // terminator cannot be found by reading on.
             std::fill_n(out.bytes.begin(), 4, 'a');
             return m.Receive(code::kResolveDataFolder, out);
         },
         "no NUL within the capacity"},
        {"status count not 16",
         [](ModuleSide& m) {
             // InText counts "200" as 4, which would be right for an ordinary text but not for the
             // fixed status buffer.
             InText status("200"), message("OK");
             return m.Server(code::kSetResponseStatus, status.Bytes(), status.Count(),
                             message.Bytes(), message.Count());
         },
         "count 4, expected 16"},
        {"null number pointer",
         [](ModuleSide& m) {
             OutBuffer out(32);
             InText in("to");
             return m.Server(code::kGetTagParameter, in.Bytes(), in.Count(), out.Bytes(),
                             out.Count(), 0);
         },
         "'MTPm' p5: null number pointer"},
        {"unused argument set",
         [](ModuleSide& m) {
             InText in("Quillet");
             std::uint32_t stray = 1;
             return m.Server(code::kRegisterModuleName, in.Bytes(), in.Count(), 0, 0, W(&stray));
         },
         "'MRMN' p5: unused argument is not 0"},
    };
    for (const Row& row : rows) {
        FakeHost host;
        // The tag name is scripted so that the row with capacity 0 is refused for its buffer and
        // not because there is nothing to answer.
        host.Tag("kriButton");
        ModuleSide module(host);
        std::uint32_t result = 0;
        // The macro catches the failure raised inside the call and passes if there is exactly one,
        // nonfatal and containing the complaint.
        EXPECT_NONFATAL_FAILURE(result = row.call(module), row.complaint);
        EXPECT_EQ(result, code::kInvalidParameterValue) << row.name;
    }
}

// The request keeps the address of a host that has been destroyed at the end of the inner block. A
// callback made with it must be reported and refused, not answered.
TEST(FakeHostTest, CallbackWithAStaleContextIsRefused) {
    KRIRequest request;
    {
        FakeHost host;
        request = host.Request(code::kTag);
    }
    std::uint32_t result = 0;
    EXPECT_NONFATAL_FAILURE(
        result = request.serverCallback(request.context, code::kGetTagName, 0, 0, 0, 0, 0),
        "no live FakeHost");
    EXPECT_EQ(result, code::kUnknownError);
}

TEST(FakeAllocatorTest, CountsLiveBlocksAndForeignReleases) {
    // One allocator serves the whole process, so the counts are compared with their values on
    // entry and not with zero.
    FakeAllocator& allocator = FakeAllocator::Instance();
    const std::size_t live = allocator.LiveBlocks();
    const std::size_t total = allocator.TotalAllocations();
    const std::size_t foreign = allocator.ForeignReleases();

    void* a = FakeAllocator::Allocate(10);
    // A request for 0 bytes yields a real block with an address of its own, which counts as live
    // and has to be released.
    void* b = FakeAllocator::Allocate(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(allocator.LiveBlocks(), live + 2);
    EXPECT_EQ(allocator.TotalAllocations(), total + 2);

    FakeAllocator::Release(a);
    EXPECT_EQ(allocator.LiveBlocks(), live + 1);
    EXPECT_EQ(allocator.ForeignReleases(), foreign);

    int notAllocated = 0;
    // Three releases count as foreign: a block already given back, an address that never came from
    // the allocator, and null. None of them changes the number of live blocks, so b is still
    // counted.
    FakeAllocator::Release(a);  // released twice
    FakeAllocator::Release(&notAllocated);
    FakeAllocator::Release(nullptr);
    EXPECT_EQ(allocator.ForeignReleases(), foreign + 3);
    EXPECT_EQ(allocator.LiveBlocks(), live + 1);
    FakeAllocator::Release(b);
    EXPECT_EQ(allocator.LiveBlocks(), live);
}

TEST(FakeAllocatorTest, RefusesTheNthAllocationOnly) {
    FakeAllocator& allocator = FakeAllocator::Instance();
    allocator.RefuseAllocation(3);
    std::vector<void*> blocks;
    for (int i = 0; i < 5; ++i) blocks.push_back(FakeAllocator::Allocate(8));
    // Counting starts at 1, so the third allocation, i == 2, is refused. The two after it succeed,
    // as the refusal is used up.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(blocks[i] == nullptr, i == 2) << "allocation " << i + 1;
    for (void* block : blocks) {
        // The refused entry is null, and releasing null would be counted as a foreign release.
        if (block != nullptr) FakeAllocator::Release(block);
    }
}

TEST(FakeAllocatorTest, RefusalsLastUntilTheHostEnds) {
    FakeAllocator& allocator = FakeAllocator::Instance();
    const std::size_t foreign = allocator.ForeignReleases();
    {
        FakeHost host;
        host.Allocator().RefuseAll(true);
        EXPECT_EQ(FakeAllocator::Allocate(8), nullptr);
        EXPECT_EQ(FakeAllocator::Allocate(8), nullptr);
        // Armed but not used up when the host is destroyed. The allocation after the block
        // succeeds only if the end of the host clears both this refusal and the general one.
        host.Allocator().RefuseAllocation(1);
    }
    void* block = FakeAllocator::Allocate(8);
    EXPECT_NE(block, nullptr);
    FakeAllocator::Release(block);
    EXPECT_EQ(allocator.ForeignReleases(), foreign);
}

// The module may allocate from several threads, so the totals must not lose an update: 4 threads
// with 500 rounds each have to add exactly 2000 allocations and leave no live block.
TEST(FakeAllocatorTest, CountsStayExactUnderConcurrentThreads) {
    FakeAllocator& allocator = FakeAllocator::Instance();
    const std::size_t live = allocator.LiveBlocks();
    const std::size_t total = allocator.TotalAllocations();
    constexpr int kThreads = 4, kRounds = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([] {
            // The sizes start at 0, so blocks without content take part as well.
            for (int i = 0; i < kRounds; ++i) FakeAllocator::Release(FakeAllocator::Allocate(i));
        });
    }
    // All threads must have ended before the counts are read, or the comparison would see a state
    // halfway through.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(allocator.LiveBlocks(), live);
    EXPECT_EQ(allocator.TotalAllocations(), total + kThreads * kRounds);
}

// Covers a file that exists but is not a loadable module and a path where there is no file; in
// both cases the constructor throws, so there is never a LoadedModule without a module behind it.
TEST(LoadedModuleTest, RefusesAFileThatIsNoModule) {
    const std::string path = testing::TempDir() + "fake_host_no_module";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("neither ELF nor PE", file);
    std::fclose(file);
    EXPECT_THROW(LoadedModule(path.c_str()), std::runtime_error);
    EXPECT_THROW(LoadedModule((path + ".missing").c_str()), std::runtime_error);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace kri::test
