#include "support/memory_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "host/four_char_code.h"

namespace kri::test {
namespace {

constexpr std::uint32_t kLocked = FourCharCode("MLck");
constexpr std::uint32_t kRefused = code::kInvalidParameterValue;
constexpr std::uint32_t kNumberWidth = 4;

std::uint32_t Broken(const std::string& what) {
    ADD_FAILURE() << "memory database: " << what;
    return kRefused;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text) {
    std::size_t start = 0, end = text.size();
    while (start < end && IsBlank(text[start])) ++start;
    while (end > start && IsBlank(text[end - 1])) --end;
    return text.substr(start, end - start);
}

struct Search {
    bool all = true;
    std::string field, value;
};

// The empty text, or: field = 'value', with '' standing for one quote.
std::optional<Search> ParseSearch(const std::string& text) {
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty()) return Search{};
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string::npos) return std::nullopt;
    Search search{false, Trimmed(trimmed.substr(0, equals)), ""};
    const std::string literal = Trimmed(trimmed.substr(equals + 1));
    if (search.field.empty() || literal.size() < 2 || literal.front() != '\'' ||
        literal.back() != '\'')
        return std::nullopt;
    for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
        if (literal[i] == '\'') {
            if (i + 2 >= literal.size() || literal[i + 1] != '\'') return std::nullopt;
            ++i;
        }
        search.value += literal[i];
    }
    return search;
}

std::int64_t NumberIn(const std::string& text) {
    try {
        return std::stoll(text);
    } catch (...) {
        return 0;
    }
}

}  // namespace

MemoryDatabase& InstallMemoryDatabase(FakeHost& host) {
    auto database = std::make_unique<MemoryDatabase>();
    MemoryDatabase& installed = *database;
    host.UseDatabase(std::move(database));
    return installed;
}

void ShareMemoryDatabase(FakeHost& host, MemoryDatabase& database) {
    class Shared : public FakeDatabase {
     public:
        explicit Shared(MemoryDatabase& target) : target_(target) {}
        std::uint32_t Serve(std::uint32_t code, CallArguments& arguments) override {
            return target_.Serve(code, arguments);
        }

     private:
        MemoryDatabase& target_;
    };
    host.UseDatabase(std::make_unique<Shared>(database));
}

void MemoryDatabase::Define(const std::string& name, const std::vector<Field>& layout) {
    tables_[name].layout = layout;
}

std::uint32_t MemoryDatabase::Insert(const std::string& name, const Values& values) {
    Table& table = tables_[name];
    const std::uint32_t number = table.nextNumber++;
    table.records[number] = values;
    return number;
}

std::vector<MemoryDatabase::Field> MemoryDatabase::Layout(const std::string& name) const {
    auto found = tables_.find(name);
    return found == tables_.end() ? std::vector<Field>() : found->second.layout;
}

std::vector<MemoryDatabase::Record> MemoryDatabase::Records(const std::string& name) const {
    std::vector<Record> records;
    auto found = tables_.find(name);
    if (found == tables_.end()) return records;
    for (const auto& [number, values] : found->second.records) records.push_back({number, values});
    return records;
}

std::uint32_t MemoryDatabase::HoldOpen(const std::string& name, std::uint32_t mode) {
    std::uint32_t handle = 0;
    EXPECT_EQ(OpenDatabase(name, mode, handle), code::kOk) << "memory database: HoldOpen " << name;
    ++held_;
    return handle;
}

void MemoryDatabase::Release(std::uint32_t handle) {
    if (CloseDatabase(handle) == code::kOk) --held_;
}

std::uint32_t MemoryDatabase::OpenDatabase(const std::string& name, std::uint32_t mode,
                                           std::uint32_t& handle) {
    if (name.empty()) return kRefused;
    if (mode != code::kAccessShared && mode != code::kAccessExclusive)
        return Broken("open mode " + std::to_string(mode));
    for (const auto& [other, open] : handles_) {
        if (open.name != name) continue;
        if (mode == code::kAccessExclusive || open.mode == code::kAccessExclusive) return kLocked;
    }
    tables_[name];
    handle = nextHandle_++;
    handles_[handle] = Open{name, mode, {}, 0, std::nullopt};
    return code::kOk;
}

std::uint32_t MemoryDatabase::CloseDatabase(std::uint32_t handle) {
    return handles_.erase(handle) == 1 ? code::kOk : code::kNotFound;
}

std::uint32_t MemoryDatabase::Serve(std::uint32_t code, CallArguments& args) {
    switch (code) {
        case code::kDatabaseStart: ++sessions_; return code::kOk;
        case code::kDatabaseEnd: --sessions_; return code::kOk;
        case code::kDatabaseOpen: return ServeOpen(args);
        default: break;
    }
    // Every other code passes the handle at p1, as the first number.
    if (!args.Number(0)) return kRefused;
    const std::uint32_t handle = args.NumberAt(0);
    auto found = handles_.find(handle);
    if (found == handles_.end()) return code::kNotFound;
    if (code == code::kDatabaseClose) return CloseDatabase(handle);
    return ServeOnOpen(code, found->second, args);
}

std::uint32_t MemoryDatabase::ServeOpen(CallArguments& args) {
    std::uint32_t* handle = args.OutNumber(0);
    if (!handle || !args.Text(1) || !args.Text(3) || !args.Number(5)) return kRefused;
    if (!args.TextAt(1).empty()) return Broken("second open text \"" + args.TextAt(1) + "\"");
    std::uint32_t opened = 0;
    const std::uint32_t result = OpenDatabase(args.TextAt(0), args.NumberAt(0), opened);
    if (result == code::kOk) *handle = opened;
    return result;
}

// Every code but start, end, open and close; the handle at p1 has been read.
std::uint32_t MemoryDatabase::ServeOnOpen(std::uint32_t code, Open& open, CallArguments& args) {
    Table& table = tables_[open.name];
    switch (code) {
        case code::kFieldAdd: {
            if (!args.Text(1) || !args.Number(5)) return kRefused;
            const std::string field = args.TextAt(0);
            if (open.mode != code::kAccessExclusive) return kLocked;
            if (field.empty() || HasField(open, field) || field == kRecordNumberField)
                return kRefused;
            table.layout.push_back({field, args.NumberAt(1)});
            return code::kOk;
        }
        case code::kFieldCount:
        case code::kSelectionCount: {
            std::uint32_t* count = args.OutNumber(5);
            if (!count) return kRefused;
            *count = std::uint32_t(code == code::kFieldCount ? table.layout.size()
                                                             : open.selection.size());
            return code::kOk;
        }
        case code::kFieldSetValue: return SetField(open, args);
        case code::kFieldGetValue: return GetField(open, args);
        case code::kSelectRecords: {
            if (!args.Text(1)) return kRefused;
            return Select(open, args.TextAt(0));
        }
        case code::kMoveFirst: return Load(open, 0);
        case code::kMoveNext:
            if (!open.current || open.current->number == 0) return code::kNotFound;
            return Load(open, open.position + 1);
        case code::kMoveBy: {
            if (!args.Number(5)) return kRefused;
            if (!open.current || open.current->number == 0) return code::kNotFound;
            const std::int64_t target =
                std::int64_t(open.position) + std::int32_t(args.NumberAt(1));
            return target < 0 ? code::kNotFound : Load(open, std::size_t(target));
        }
        default: return ServeRecordCall(code, open, args);
    }
}

std::uint32_t MemoryDatabase::ServeRecordCall(std::uint32_t code, Open& open, CallArguments& args) {
    Table& table = tables_[open.name];
    switch (code) {
        case code::kRecordCreate: open.current = Current{}; return code::kOk;
        case code::kRecordAdd: {
            if (!open.current || open.current->number != 0) return code::kNotFound;
            open.current->number = table.nextNumber++;
            table.records[open.current->number] = open.current->values;
            return code::kOk;
        }
        case code::kRecordUpdate: {
            if (!open.current || open.current->number == 0) return code::kNotFound;
            auto stored = table.records.find(open.current->number);
            if (stored == table.records.end()) return code::kNotFound;
            stored->second = open.current->values;
            return code::kOk;
        }
        case code::kRecordDelete:
        case code::kMoveToRecord: {
            const std::uint32_t* record = NumberWithWidth(args, 1, 1);
            if (!record || !args.Number(5)) return kRefused;
            if (args.NumberAt(2) != code::kTypeUnsigned) return Broken("record number type");
            const std::uint32_t number = *record;
            if (code == code::kRecordDelete)
                return table.records.erase(number) == 1 ? code::kOk : code::kNotFound;
            auto at = std::find(open.selection.begin(), open.selection.end(), number);
            if (at == open.selection.end()) return code::kNotFound;
            return Load(open, std::size_t(at - open.selection.begin()));
        }
        default: return code::kUnknownSelector;
    }
}

std::uint32_t* MemoryDatabase::NumberWithWidth(CallArguments& args, std::size_t slot,
                                               std::size_t widthIndex) {
    std::uint32_t* number = args.OutNumber(slot);
    if (!number || !args.Number(slot + 1)) return nullptr;
    if (args.NumberAt(widthIndex) != kNumberWidth) {
        Broken("value width " + std::to_string(args.NumberAt(widthIndex)));
        return nullptr;
    }
    return number;
}

std::uint32_t MemoryDatabase::SetField(Open& open, CallArguments& args) {
    if (!args.Text(1) || !args.Number(5)) return kRefused;
    const std::string field = args.TextAt(0);
    const std::uint32_t type = args.NumberAt(1);
    std::string value;
    if (type == code::kTypeText) {
        if (!args.Text(3)) return kRefused;
        value = args.TextAt(1);
    } else if (type == code::kTypeSigned) {
        const std::uint32_t* number = NumberWithWidth(args, 3, 2);
        if (!number) return kRefused;
        value = std::to_string(std::int32_t(*number));
    } else {
        return Broken("set type " + std::to_string(type));
    }
    if (!open.current) return code::kNotFound;
    if (!HasField(open, field)) return code::kNotFound;
    open.current->values[field] = value;
    return code::kOk;
}

std::uint32_t MemoryDatabase::GetField(Open& open, CallArguments& args) {
    if (!args.Text(1) || !args.Number(5)) return kRefused;
    const std::string field = args.TextAt(0);
    const std::uint32_t type = args.NumberAt(1);
    std::uint32_t* number = nullptr;
    if (type == code::kTypeText) {
        if (!args.Buffer(3)) return kRefused;
    } else if (type == code::kTypeSigned || type == code::kTypeUnsigned) {
        number = NumberWithWidth(args, 3, 2);
        if (!number) return kRefused;
    } else {
        return Broken("get type " + std::to_string(type));
    }
    if (!open.current) return code::kNotFound;
    std::string value;
    if (field == kRecordNumberField) {
        if (open.current->number == 0) return code::kNotFound;
        value = std::to_string(open.current->number);
    } else if (HasField(open, field)) {
        auto found = open.current->values.find(field);
        if (found != open.current->values.end()) value = found->second;
    } else {
        return code::kNotFound;
    }
    if (number == nullptr) return args.Answer({value});
    *number = std::uint32_t(NumberIn(value));
    return code::kOk;
}

std::uint32_t MemoryDatabase::Select(Open& open, const std::string& text) {
    const std::optional<Search> search = ParseSearch(text);
    if (!search) return Broken("search text \"" + text + "\"");
    if (!search->all && !HasField(open, search->field)) return kRefused;
    open.selection.clear();
    open.current.reset();
    for (const auto& [number, values] : tables_[open.name].records) {
        auto found = values.find(search->field);
        const bool match = search->all || (found != values.end() && found->second == search->value);
        if (match) open.selection.push_back(number);
    }
    return code::kOk;
}

std::uint32_t MemoryDatabase::Load(Open& open, std::size_t position) {
    if (position >= open.selection.size()) return code::kNotFound;
    const Table& table = tables_[open.name];
    auto found = table.records.find(open.selection[position]);
    if (found == table.records.end()) return code::kNotFound;
    open.current = Current{found->first, found->second};
    open.position = position;
    return code::kOk;
}

bool MemoryDatabase::HasField(const Open& open, const std::string& field) const {
    const auto& layout = tables_.at(open.name).layout;
    return std::any_of(layout.begin(), layout.end(),
                       [&](const Field& f) { return f.name == field; });
}

}  // namespace kri::test
