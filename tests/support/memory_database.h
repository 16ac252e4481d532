// MemoryDatabase: an in-memory record database behind a FakeHost's database callback,
// honouring every database code of the host protocol the way a real host does:
//   - databases are made on first open, with an empty layout; fields are added only
//     through an exclusive open, in order, names unique;
//   - an exclusive open fails with 'MLck' while any other open of the name exists, and a
//     shared one while an exclusive one does; HoldOpen plays another request doing so;
//   - records carry numbers from 1 up, never reused, kept in number order; the number is
//     the field "KRIIDFIELD";
//   - searches know the two forms the module sends, the empty text (every record) and
//     Field = 'value' ('' for a quote inside); a search leaves no record current, so a
//     field read, an update or a step (MoveNext, MoveBy) fails until MoveFirst or
//     MoveToRecord makes one current.
// Values are stored as texts, numbers as their decimal text. A call that breaks the
// protocol (a wrong width, an unknown type, a search of another form, a non-empty second
// open text) is a test failure and is answered with 'MIPV'.
//
// Thread rules: as FakeHost, one thread; the test inspects it between module calls.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/fake_database.h"
#include "support/fake_host.h"

namespace kri::test {

class MemoryDatabase : public FakeDatabase {
 public:
    using Values = std::map<std::string, std::string>;
    struct Field {
        std::string name;
        std::uint32_t descriptor = 0;
        bool operator==(const Field&) const = default;
    };
    struct Record {
        std::uint32_t number = 0;
        Values values;
    };

    static constexpr const char* kRecordNumberField = "KRIIDFIELD";

    std::uint32_t Serve(std::uint32_t code, CallArguments& arguments) override;

    // Seeding and inspection, for tests.
    void Define(const std::string& name, const std::vector<Field>& layout);
    std::uint32_t Insert(const std::string& name, const Values& values);
    std::vector<Field> Layout(const std::string& name) const;
    std::vector<Record> Records(const std::string& name) const;
    bool Exists(const std::string& name) const { return tables_.count(name) > 0; }
    // Opens the module has not closed, and database sessions it has not ended.
    std::size_t OpenHandles() const { return handles_.size() - held_; }
    int OpenSessions() const { return sessions_; }
    // Another request's open of name, kept until Release.
    std::uint32_t HoldOpen(const std::string& name, std::uint32_t mode);
    void Release(std::uint32_t handle);

 private:
    struct Table {
        std::vector<Field> layout;
        std::map<std::uint32_t, Values> records;
        std::uint32_t nextNumber = 1;
    };
    struct Current {
        std::uint32_t number = 0;  // 0: created, not yet added
        Values values;
    };
    struct Open {
        std::string name;
        std::uint32_t mode = 0;
        std::vector<std::uint32_t> selection;
        std::size_t position = 0;
        std::optional<Current> current;
    };

    std::uint32_t OpenDatabase(const std::string& name, std::uint32_t mode, std::uint32_t& handle);
    std::uint32_t CloseDatabase(std::uint32_t handle);
    std::uint32_t ServeOpen(CallArguments& args);
    std::uint32_t ServeOnOpen(std::uint32_t code, Open& open, CallArguments& args);
    std::uint32_t ServeRecordCall(std::uint32_t code, Open& open, CallArguments& args);
    std::uint32_t SetField(Open& open, CallArguments& args);
    std::uint32_t GetField(Open& open, CallArguments& args);
    std::uint32_t Select(Open& open, const std::string& search);
    std::uint32_t Load(Open& open, std::size_t position);
    // The number pointed to at slot, whose width at slot + 1 (the call's number
    // widthIndex) must be 4; null otherwise.
    std::uint32_t* NumberWithWidth(CallArguments& args, std::size_t slot, std::size_t widthIndex);
    bool HasField(const Open& open, const std::string& field) const;

    std::map<std::string, Table> tables_;
    std::map<std::uint32_t, Open> handles_;
    std::uint32_t nextHandle_ = 1;
    std::size_t held_ = 0;
    int sessions_ = 0;
};

// Installs a MemoryDatabase in host and returns it; the host owns it.
MemoryDatabase& InstallMemoryDatabase(FakeHost& host);

// Lets host answer from database, which outlives it, so that several requests (several
// fake hosts) share one database as they share a real server's.
void ShareMemoryDatabase(FakeHost& host, MemoryDatabase& database);

}  // namespace kri::test
