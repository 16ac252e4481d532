// The services of the database callback, one function per code, found through one table.
// A call may use only the handles it opened itself.
#include <algorithm>
#include <charconv>

#include "abi_text.h"
#include "call_context.h"
#include "host/four_char_code.h"
#include "host_callbacks.h"

namespace devhost {

namespace {

namespace code = kri::code;
constexpr std::uint32_t kFailed = code::kUnknownError;

struct DatabaseArguments {
    KRIWord p1, p2, p3, p4, p5, p6;
};
using DatabaseService = std::uint32_t (*)(CallContext&, RecordDatabase&, std::uint32_t handle,
                                          const DatabaseArguments&);

std::uint32_t StartOrEnd(CallContext&, RecordDatabase&, std::uint32_t, const DatabaseArguments&) {
    return code::kOk;
}

std::uint32_t Close(CallContext& call, RecordDatabase& records, std::uint32_t handle,
                    const DatabaseArguments&) {
    std::vector<std::uint32_t>& open = call.openDatabases;
    open.erase(std::remove(open.begin(), open.end(), handle), open.end());
    return records.Close(handle);
}

std::uint32_t AddField(CallContext&, RecordDatabase& records, std::uint32_t handle,
                       const DatabaseArguments& a) {
    std::optional<std::string> field = ReadInputText(a.p2, a.p3);
    std::optional<std::uint32_t> descriptor = ReadNumber(a.p6);
    if (!field || !descriptor) return kFailed;
    return records.AddField(handle, *field, *descriptor);
}

std::uint32_t FieldCount(CallContext&, RecordDatabase& records, std::uint32_t handle,
                         const DatabaseArguments& a) {
    std::uint32_t count = 0;
    std::uint32_t result = records.FieldCount(handle, count);
    if (result == code::kOk && !WriteNumber(a.p6, count)) return kFailed;
    return result;
}

template <std::uint32_t (RecordDatabase::*operation)(std::uint32_t)>
std::uint32_t OnHandle(CallContext&, RecordDatabase& records, std::uint32_t handle,
                       const DatabaseArguments&) {
    return (records.*operation)(handle);
}

template <std::uint32_t (RecordDatabase::*operation)(std::uint32_t, std::uint32_t)>
std::uint32_t OnRecordNumber(CallContext&, RecordDatabase& records, std::uint32_t handle,
                             const DatabaseArguments& a) {
    std::optional<std::uint32_t> record = ReadNumber(a.p2);
    if (!record) return kFailed;
    return (records.*operation)(handle, *record);
}

// A value passed as a number (type signed or unsigned) or as a text (type text).
std::optional<std::string> ReadValue(const DatabaseArguments& a, std::uint32_t type) {
    if (type == code::kTypeText) return ReadInputText(a.p4, a.p5);
    std::optional<std::uint32_t> number = ReadNumber(a.p4);
    if (!number) return std::nullopt;
    if (type == code::kTypeSigned) return std::to_string(static_cast<std::int32_t>(*number));
    if (type == code::kTypeUnsigned) return std::to_string(*number);
    return std::nullopt;
}

std::uint32_t SetField(CallContext&, RecordDatabase& records, std::uint32_t handle,
                       const DatabaseArguments& a) {
    std::optional<std::string> field = ReadInputText(a.p2, a.p3);
    std::optional<std::uint32_t> type = ReadNumber(a.p6);
    if (!field || !type) return kFailed;
    std::optional<std::string> value = ReadValue(a, *type);
    if (!value) return code::kInvalidParameterValue;
    return records.SetField(handle, *field, *value);
}

// Answers a stored text as the number type asked for; a text that is no number gives 0.
std::uint32_t AnswerNumber(const std::string& text, std::uint32_t type,
                           const DatabaseArguments& a) {
    std::int64_t number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    if (std::optional<std::uint32_t> room = ReadNumber(a.p5); room && *room < 4)
        return code::kBufferTooSmall;
    std::uint32_t bits = type == code::kTypeSigned
                             ? static_cast<std::uint32_t>(static_cast<std::int32_t>(number))
                             : static_cast<std::uint32_t>(number);
    return WriteNumber(a.p4, bits) ? code::kOk : kFailed;
}

std::uint32_t GetField(CallContext&, RecordDatabase& records, std::uint32_t handle,
                       const DatabaseArguments& a) {
    std::optional<std::string> field = ReadInputText(a.p2, a.p3);
    std::optional<std::uint32_t> type = ReadNumber(a.p6);
    if (!field || !type) return kFailed;
    std::string value;
    std::uint32_t result = records.GetField(handle, *field, value);
    if (result != code::kOk) return result;
    if (*type == code::kTypeText) return WriteOutputText(value, a.p4, a.p5);
    if (*type == code::kTypeSigned || *type == code::kTypeUnsigned)
        return AnswerNumber(value, *type, a);
    return code::kInvalidParameterValue;
}

std::uint32_t Select(CallContext&, RecordDatabase& records, std::uint32_t handle,
                     const DatabaseArguments& a) {
    std::optional<std::string> search = ReadInputText(a.p2, a.p3);
    if (!search) return kFailed;
    return records.Select(handle, *search);
}

std::uint32_t SelectionCount(CallContext&, RecordDatabase& records, std::uint32_t handle,
                             const DatabaseArguments& a) {
    std::uint32_t count = 0;
    std::uint32_t result = records.SelectionCount(handle, count);
    if (result == code::kOk && !WriteNumber(a.p6, count)) return kFailed;
    return result;
}

std::uint32_t MoveBy(CallContext&, RecordDatabase& records, std::uint32_t handle,
                     const DatabaseArguments& a) {
    std::optional<std::uint32_t> step = ReadNumber(a.p6);
    if (!step) return kFailed;
    return records.MoveBy(handle, static_cast<std::int32_t>(*step));
}

struct DatabaseServiceEntry {
    std::uint32_t code;
    DatabaseService service;
};

// Every service but 'MDOp' works on the handle p1 points to.
constexpr DatabaseServiceEntry kDatabaseServices[] = {
    {code::kDatabaseStart, StartOrEnd},
    {code::kDatabaseEnd, StartOrEnd},
    {code::kDatabaseClose, Close},
    {code::kFieldAdd, AddField},
    {code::kFieldCount, FieldCount},
    {code::kRecordCreate, OnHandle<&RecordDatabase::CreateRecord>},
    {code::kRecordAdd, OnHandle<&RecordDatabase::AddRecord>},
    {code::kRecordUpdate, OnHandle<&RecordDatabase::UpdateRecord>},
    {code::kRecordDelete, OnRecordNumber<&RecordDatabase::DeleteRecord>},
    {code::kFieldSetValue, SetField},
    {code::kFieldGetValue, GetField},
    {code::kSelectRecords, Select},
    {code::kSelectionCount, SelectionCount},
    {code::kMoveFirst, OnHandle<&RecordDatabase::MoveFirst>},
    {code::kMoveNext, OnHandle<&RecordDatabase::MoveNext>},
    {code::kMoveToRecord, OnRecordNumber<&RecordDatabase::MoveTo>},
    {code::kMoveBy, MoveBy},
};

std::uint32_t OpenDatabase(CallContext& call, const DatabaseArguments& a) {
    std::optional<std::string> name = ReadInputText(a.p2, a.p3);
    std::optional<std::uint32_t> mode = ReadNumber(a.p6);
    if (!name || !mode || a.p1 == 0) return kFailed;
    std::uint32_t handle = 0;
    std::uint32_t result = call.services.records.Open(*name, *mode, handle);
    if (result != code::kOk) return result;
    call.openDatabases.push_back(handle);
    WriteNumber(a.p1, handle);
    return code::kOk;
}

std::uint32_t Dispatch(CallContext& call, KRIWord serviceCode, const DatabaseArguments& a) {
    if (serviceCode == code::kDatabaseOpen) return OpenDatabase(call, a);
    for (const DatabaseServiceEntry& entry : kDatabaseServices) {
        if (entry.code != serviceCode) continue;
        std::uint32_t handle = 0;
        bool needsHandle = entry.service != StartOrEnd;
        if (needsHandle) {
            std::optional<std::uint32_t> given = ReadNumber(a.p1);
            const std::vector<std::uint32_t>& mine = call.openDatabases;
            if (!given || std::find(mine.begin(), mine.end(), *given) == mine.end())
                return code::kNotFound;
            handle = *given;
        }
        return entry.service(call, call.services.records, handle, a);
    }
    return code::kUnknownSelector;
}

}  // namespace

extern "C" std::uint32_t KRI_HOSTCALL HostDatabaseCallback(KRIWord context, KRIWord serviceCode,
                                                           KRIWord p1, KRIWord p2, KRIWord p3,
                                                           KRIWord p4, KRIWord p5, KRIWord p6) {
    if (context == 0) return kFailed;
    try {
        return Dispatch(*reinterpret_cast<CallContext*>(context), serviceCode,
                        DatabaseArguments{p1, p2, p3, p4, p5, p6});
    } catch (...) {
        return kFailed;
    }
}

}  // namespace devhost
