// The probe module: a small module used only by the host tests. Its tags call every
// service code of the host protocol and write what came back, so an HTTP test can check
// the host's side of each convention. Every output buffer starts at 4 bytes, so each
// received text also goes through the host's 'MBtS' answer and the repeated call.
//
//   <probeEcho show="a,b" a=1 b=2 a=3>   "tag=probeEcho;a=1|3;b=2;" and "body=[...]" with a body
//   <probeService op=OP name=N value=V>  one service: see Service() below
//   <probeDatabase op=OP name=DB query=Q>
//                                        the record database: "search" (result of one
//                                        search) or "lifecycle" (a trace of every call)
// Registered action: "ProbeReport", which stores the posted "note" as a preference.
// Preferences page: one text field "color"; saving stores it.
//
// Thread rules: no state of its own; any number of calls at once.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/four_char_code.h"
#include "host/request.h"

namespace {

namespace code = kri::code;
using Text = std::string;

struct Input {
    explicit Input(const Text& value)
        : bytes(value), count(static_cast<std::uint32_t>(value.size() + 1)) {}
    Text bytes;
    std::uint32_t count;
    KRIWord Bytes() const { return reinterpret_cast<KRIWord>(bytes.c_str()); }
    KRIWord Count() { return reinterpret_cast<KRIWord>(&count); }
};

KRIWord Ptr(void* p) { return reinterpret_cast<KRIWord>(p); }

class Probe {
public:
    explicit Probe(KRIRequest& request) : request_(request) {}

    std::uint32_t Server(std::uint32_t service, KRIWord p1 = 0, KRIWord p2 = 0, KRIWord p3 = 0,
                         KRIWord p4 = 0, KRIWord p5 = 0) {
        return request_.serverCallback(request_.context, service, p1, p2, p3, p4, p5);
    }

    std::uint32_t Database(std::uint32_t service, KRIWord p1 = 0, KRIWord p2 = 0, KRIWord p3 = 0,
                           KRIWord p4 = 0, KRIWord p5 = 0, KRIWord p6 = 0) {
        return request_.databaseCallback(request_.context, service, p1, p2, p3, p4, p5, p6);
    }

    // A text received through an output buffer, with one repeat on 'MBtS'. The two slots
    // before and after the buffer pair are the call's other arguments.
    bool Receive(Text& out, const std::function<std::uint32_t(KRIWord, KRIWord)>& call) {
        std::vector<char> buffer(4);
        std::uint32_t count = 4;
        std::uint32_t result = call(Ptr(buffer.data()), Ptr(&count));
        if (result == code::kBufferTooSmall) {
            buffer.resize(count);
            result = call(Ptr(buffer.data()), Ptr(&count));
        }
        if (result != code::kOk) return false;
        out.assign(buffer.data(), count <= buffer.size() ? count : buffer.size());
        return true;
    }

    bool Parameter(const Text& name, std::uint32_t occurrence, Text& out) {
        Input key(name);
        return Receive(out, [&](KRIWord buffer, KRIWord count) {
            return Server(code::kGetTagParameter, key.Bytes(), key.Count(), buffer, count,
                          Ptr(&occurrence));
        });
    }

    Text Parameter(const Text& name) {
        Text value;
        Parameter(name, 0, value);
        return value;
    }

    // An in-out text: the input copied into the buffer before each call.
    bool Resolve(std::uint32_t service, const Text& input, Text& out) {
        std::vector<char> buffer(input.begin(), input.end());
        buffer.push_back('\0');
        std::uint32_t count = static_cast<std::uint32_t>(buffer.size());
        std::uint32_t result = Server(service, Ptr(buffer.data()), Ptr(&count));
        if (result == code::kBufferTooSmall) {
            buffer.assign(count, '\0');
            std::memcpy(buffer.data(), input.c_str(),
                        std::min<std::size_t>(input.size() + 1, buffer.size()));
            result = Server(service, Ptr(buffer.data()), Ptr(&count));
        }
        if (result != code::kOk) return false;
        out.assign(buffer.data(), count <= buffer.size() ? count : buffer.size());
        return true;
    }

    void Write(const Text& text) {
        std::uint32_t count = static_cast<std::uint32_t>(text.size());
        if (count > 0) Server(code::kWriteOutput, Ptr(const_cast<char*>(text.data())), Ptr(&count));
    }

    std::uint32_t SendText(std::uint32_t service, const Text& text) {
        Input input(text);
        return Server(service, input.Bytes(), input.Count());
    }

    std::uint32_t SendPair(std::uint32_t service, const Text& first, const Text& second) {
        Input a(first), b(second);
        return Server(service, a.Bytes(), a.Count(), b.Bytes(), b.Count());
    }

    bool NamedArgument(std::uint32_t service, const Text& name, std::uint32_t occurrence,
                       Text& out) {
        Input key(name);
        return Receive(out, [&](KRIWord buffer, KRIWord count) {
            return Server(service, key.Bytes(), key.Count(), buffer, count, Ptr(&occurrence));
        });
    }

    // Both buffers of 'MPAI' / 'MFAI' start small; the host may ask to grow either.
    bool ArgumentAt(std::uint32_t service, std::uint32_t position, Text& name, Text& value) {
        std::vector<char> first(4), second(4);
        std::uint32_t firstCount = 4, secondCount = 4;
        auto call = [&] {
            return Server(service, Ptr(first.data()), Ptr(&firstCount), Ptr(second.data()),
                          Ptr(&secondCount), Ptr(&position));
        };
        std::uint32_t result = call();
        if (result == code::kBufferTooSmall) {
            first.resize(std::max<std::size_t>(firstCount, first.size()));
            second.resize(std::max<std::size_t>(secondCount, second.size()));
            firstCount = static_cast<std::uint32_t>(first.size());
            secondCount = static_cast<std::uint32_t>(second.size());
            result = call();
        }
        if (result != code::kOk) return false;
        name.assign(first.data(), firstCount);
        value.assign(second.data(), secondCount);
        return true;
    }

private:
    KRIRequest& request_;
};

std::vector<Text> SplitCommas(const Text& text) {
    std::vector<Text> items;
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        std::size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == Text::npos ? Text::npos : comma - start));
        if (comma == Text::npos) break;
        start = comma + 1;
    }
    return items;
}

Text CodeText(std::uint32_t value) {
    if (value == 0) return "ok";
    char text[5];
    kri::FourCharText(value, text);
    return text;
}

std::uint32_t Echo(Probe& probe) {
    Text tag, out;
    probe.Receive(tag, [&](KRIWord b, KRIWord c) { return probe.Server(code::kGetTagName, b, c); });
    out = "tag=" + tag + ";";
    for (const Text& name : SplitCommas(probe.Parameter("show"))) {
        out += name + "=";
        Text value;
        for (std::uint32_t i = 0; probe.Parameter(name, i, value); ++i)
            out += (i > 0 ? "|" : "") + value;
        out += ";";
    }
    Text body;
    if (probe.Receive(
            body, [&](KRIWord b, KRIWord c) { return probe.Server(code::kGetTagBody, b, c); })) {
        out += "body=[" + body + "]";
    }
    probe.Write(out);
    return 0;
}

// Every occurrence of a named argument, joined by '|'; or every argument as "n=v;".
Text Arguments(Probe& probe, std::uint32_t byName, std::uint32_t byPosition, const Text& name) {
    Text out, value, key;
    if (!name.empty()) {
        for (std::uint32_t i = 0; probe.NamedArgument(byName, name, i, value); ++i)
            out += (i > 0 ? "|" : "") + value;
        return out;
    }
    for (std::uint32_t i = 0; probe.ArgumentAt(byPosition, i, key, value); ++i)
        out += key + "=" + value + ";";
    return out;
}

Text Service(Probe& probe) {
    Text op = probe.Parameter("op"), name = probe.Parameter("name"),
         value = probe.Parameter("value"), out;
    auto receive = [&](std::uint32_t service) {
        probe.Receive(out, [&](KRIWord b, KRIWord c) { return probe.Server(service, b, c); });
        return out;
    };
    if (op == "path")
        return Arguments(probe, code::kGetPathArgument, code::kGetPathArgumentAt, name);
    if (op == "post")
        return Arguments(probe, code::kGetPostArgument, code::kGetPostArgumentAt, name);
    if (op == "cgi") {
        Input key(name);
        probe.Receive(out, [&](KRIWord b, KRIWord c) {
            return probe.Server(code::kGetCgiVariable, key.Bytes(), key.Count(), b, c);
        });
        return out;
    }
    if (op == "vhost") return receive(code::kGetVirtualHost);
    if (op == "moduleFolder") return receive(code::kGetModuleFolder);
    if (op == "dataFolder")
        return probe.Resolve(code::kResolveDataFolder, name, out) ? out : "refused";
    if (op == "resolve") return probe.Resolve(code::kResolvePagePath, name, out) ? out : "refused";
    if (op == "redirect") {
        char status[16] = "302";
        std::uint32_t statusCount = 16;
        Input message("");
        probe.Server(code::kSetResponseStatus, Ptr(status), Ptr(&statusCount), message.Bytes(),
                     message.Count());
        probe.SendText(code::kSetRedirect, name);
        return "<kriStop>";
    }
    if (op == "error")
        return CodeText(probe.SendPair(code::kReportError, name, "explained: " + name));
    if (op == "log") {
        Input line(name);
        std::uint32_t kind = code::kLogEntryError;
        return CodeText(
            probe.Server(code::kWriteLog, line.Bytes(), line.Count(), 0, 0, Ptr(&kind)));
    }
    if (op == "prefGet") {
        Input key(name);
        bool found = probe.Receive(out, [&](KRIWord b, KRIWord c) {
            return probe.Server(code::kGetPreference, key.Bytes(), key.Count(), b, c);
        });
        return found ? out : "unset";
    }
    if (op == "prefSet") return CodeText(probe.SendPair(code::kSetPreference, name, value));
    if (op == "prefRemove") return CodeText(probe.SendText(code::kRemovePreference, name));
    if (op == "stop") return "before<kriStop>after";
    if (op == "long") return Text(10000, 'x');
    return "unknown op " + op;
}

// The database calls, with the handle and the value pointers they take.
class DatabaseProbe {
public:
    explicit DatabaseProbe(Probe& probe) : probe_(probe) {}

    std::uint32_t Open(const Text& name, std::uint32_t mode) {
        Input database(name), second("");
        return probe_.Database(code::kDatabaseOpen, Ptr(&handle_), database.Bytes(),
                               database.Count(), second.Bytes(), second.Count(), Ptr(&mode));
    }
    std::uint32_t OnHandle(std::uint32_t service) {
        return probe_.Database(service, Ptr(&handle_));
    }
    std::uint32_t AddField(const Text& field, std::uint32_t descriptor) {
        Input name(field);
        return probe_.Database(code::kFieldAdd, Ptr(&handle_), name.Bytes(), name.Count(), 0, 0,
                               Ptr(&descriptor));
    }
    std::uint32_t Counted(std::uint32_t service, std::uint32_t& count) {
        return probe_.Database(service, Ptr(&handle_), 0, 0, 0, 0, Ptr(&count));
    }
    std::uint32_t SetText(const Text& field, const Text& value) {
        Input name(field), text(value);
        std::uint32_t type = code::kTypeText;
        return probe_.Database(code::kFieldSetValue, Ptr(&handle_), name.Bytes(), name.Count(),
                               text.Bytes(), text.Count(), Ptr(&type));
    }
    std::uint32_t SetNumber(const Text& field, std::int32_t value) {
        Input name(field);
        std::uint32_t size = 4, type = code::kTypeSigned;
        return probe_.Database(code::kFieldSetValue, Ptr(&handle_), name.Bytes(), name.Count(),
                               Ptr(&value), Ptr(&size), Ptr(&type));
    }
    Text GetText(const Text& field) {
        Input name(field);
        std::uint32_t type = code::kTypeText;
        Text out;
        bool found = probe_.Receive(out, [&](KRIWord b, KRIWord c) {
            return probe_.Database(code::kFieldGetValue, Ptr(&handle_), name.Bytes(), name.Count(),
                                   b, c, Ptr(&type));
        });
        return found ? out : "?";
    }
    std::uint32_t GetNumber(const Text& field, std::uint32_t type) {
        Input name(field);
        std::uint32_t value = 0, size = 4;
        probe_.Database(code::kFieldGetValue, Ptr(&handle_), name.Bytes(), name.Count(),
                        Ptr(&value), Ptr(&size), Ptr(&type));
        return value;
    }
    std::uint32_t Search(const Text& query) {
        Input text(query);
        return probe_.Database(code::kSelectRecords, Ptr(&handle_), text.Bytes(), text.Count());
    }
    std::uint32_t OnRecord(std::uint32_t service, std::uint32_t record) {
        std::uint32_t size = 4, type = code::kTypeUnsigned;
        return probe_.Database(service, Ptr(&handle_), Ptr(&record), Ptr(&size), 0, 0, Ptr(&type));
    }

private:
    Probe& probe_;
    std::uint32_t handle_ = 0;
};

Text DatabaseLifecycle(Probe& probe, const Text& name) {
    DatabaseProbe db(probe);
    Text trace = "open=" + CodeText(db.Open(name, code::kAccessShared));
    std::uint32_t count = 0;
    db.Counted(code::kFieldCount, count);
    trace += ";fields=" + std::to_string(count);
    trace += ";addShared=" + CodeText(db.AddField("Message ID", 0x04050000));
    db.OnHandle(code::kDatabaseClose);
    trace += ";exclusive=" + CodeText(db.Open(name, code::kAccessExclusive));
    for (const char* field : {"Message ID", "Status", "Attempts"}) db.AddField(field, 0x00070000);
    db.Counted(code::kFieldCount, count);
    trace += ";fields=" + std::to_string(count);
    db.OnHandle(code::kDatabaseClose);
    db.Open(name, code::kAccessShared);
    db.OnHandle(code::kRecordCreate);
    db.SetText("Message ID", "42");
    db.SetText("Status", "F");
    db.SetNumber("Attempts", -1);
    trace += ";add=" + CodeText(db.OnHandle(code::kRecordAdd));
    trace += ";search=" + CodeText(db.Search("Message ID = '42'"));
    db.Counted(code::kSelectionCount, count);
    trace += ";selected=" + std::to_string(count) + ";unmoved=" + db.GetText("Status");
    trace += ";first=" + CodeText(db.OnHandle(code::kMoveFirst));
    std::uint32_t id = db.GetNumber("KRIIDFIELD", code::kTypeUnsigned);
    trace += ";status=" + db.GetText("Status") + ";attempts=" +
             std::to_string(static_cast<std::int32_t>(db.GetNumber("Attempts", code::kTypeSigned)));
    db.SetNumber("Attempts", 2);
    trace += ";update=" + CodeText(db.OnHandle(code::kRecordUpdate));
    db.Search("");
    trace += ";move=" + CodeText(db.OnRecord(code::kMoveToRecord, id));
    trace += ";attempts=" + db.GetText("Attempts");
    trace += ";next=" + CodeText(db.OnHandle(code::kMoveNext));
    trace += ";delete=" + CodeText(db.OnRecord(code::kRecordDelete, id));
    db.Search("");
    db.Counted(code::kSelectionCount, count);
    trace += ";left=" + std::to_string(count);
    trace += ";close=" + CodeText(db.OnHandle(code::kDatabaseClose));
    return trace;
}

Text DatabaseService(Probe& probe) {
    Text op = probe.Parameter("op"), name = probe.Parameter("name");
    if (op == "lifecycle") return DatabaseLifecycle(probe, name);
    DatabaseProbe db(probe);
    std::uint32_t opened =
        db.Open(name, op == "holdExclusive" ? code::kAccessExclusive : code::kAccessShared);
    if (op != "search" || opened != 0) return "open=" + CodeText(opened);
    return "search=" + CodeText(db.Search(probe.Parameter("query")));
}

std::uint32_t ServeTag(Probe& probe) {
    Text tag;
    probe.Receive(tag, [&](KRIWord b, KRIWord c) { return probe.Server(code::kGetTagName, b, c); });
    if (tag == "probeEcho") return Echo(probe);
    probe.Write(tag == "probeService" ? Service(probe) : DatabaseService(probe));
    return 0;
}

std::uint32_t Initialize(Probe& probe) {
    std::uint32_t failed = 0;
    failed |= probe.SendText(code::kRegisterModuleName, "Probe");
    failed |= probe.SendText(code::kRegisterModuleVersion, "1.0");
    failed |= probe.SendText(code::kRegisterModuleAuthor, "Quillet tests");
    failed |= probe.SendText(code::kRegisterVersionTracker, "http://127.0.0.1/");
    for (const char* tag : {"probeEcho", "probeService", "probeDatabase"}) {
        Input name(tag);
        std::uint32_t flag = 1;
        failed |= probe.Server(code::kRegisterTag, name.Bytes(), name.Count(), 0, 0, Ptr(&flag));
    }
    Text action;
    failed |= probe.Resolve(code::kRegisterAction, "ProbeReport", action) ? 0 : 1;
    return failed == 0 ? 0 : code::kUnknownError;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) std::uint32_t ProcessKRIRequest(
    KRIRequest* request) {
    Probe probe(*request);
    Text post;
    switch (static_cast<std::uint32_t>(request->selector)) {
        case code::kInitialize: return Initialize(probe);
        case code::kTerminate: return 0;
        case code::kTag: return ServeTag(probe);
        case code::kAction:
            probe.NamedArgument(code::kGetPostArgument, "note", 0, post);
            probe.SendPair(code::kSetPreference, "note", post);
            probe.Write("noted " + post);
            // A note "fail" stands for an action whose database call failed.
            return post == "fail" ? code::kUnknownError : 0;
        case code::kGetPreferencesPage:
            probe.Receive(post, [&](KRIWord b, KRIWord c) {
                Input key("color");
                return probe.Server(code::kGetPreference, key.Bytes(), key.Count(), b, c);
            });
            probe.Write("<input name=\"color\" value=\"" + post + "\">");
            return 0;
        case code::kSetPreferencesPage:
            probe.NamedArgument(code::kGetPostArgument, "color", 0, post);
            probe.SendPair(code::kSetPreference, "color", post);
            return 0;
        default: return code::kUnknownSelector;
    }
}
