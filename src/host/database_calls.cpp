#include "host/database_calls.h"

#include "host/callback_arguments.h"
#include "host/four_char_code.h"

namespace kri {
namespace {

using host::CallDatabase;
using host::CallWithRegrow;
using host::InputText;
using host::OutputText;
using host::Word;

constexpr std::uint32_t kFieldTextCapacity = 64;
constexpr std::uint32_t kFieldNumberCapacity = 32;
constexpr std::int32_t kFieldNumberPrecision = 75;
constexpr std::int32_t kFieldNumberScale = 25;
// The width of every number a value pointer points to.
constexpr std::uint32_t kNumberWidth = 4;

// A call that passes only the handle.
std::uint32_t OnHandle(KRIRequest& request, std::uint32_t code, DatabaseHandle handle) {
    return CallDatabase(request, code, Word(&handle));
}

// A call that the host answers with a count at p6; 0 when it fails.
std::uint32_t CountOf(KRIRequest& request, std::uint32_t code, DatabaseHandle handle) {
    std::uint32_t count = 0;
    if (CallDatabase(request, code, Word(&handle), 0, 0, 0, 0, Word(&count)) != code::kOk) return 0;
    return count;
}

// A call naming a record by number: the number and its width, with the unsigned type.
std::uint32_t OnRecord(KRIRequest& request, std::uint32_t code, DatabaseHandle handle,
                       RecordNumber record) {
    std::uint32_t width = kNumberWidth;
    std::uint32_t type = code::kTypeUnsigned;
    return CallDatabase(request, code, Word(&handle), Word(&record), Word(&width), 0, 0, Word(&type));
}

// A field read as a text into a buffer of the given capacity; false when the call fails.
bool FieldGetTextOf(KRIRequest& request, DatabaseHandle handle, const KRIString& field,
                    std::uint32_t capacity, KRIString& value) {
    InputText name(field);
    OutputText answer(capacity);
    std::uint32_t type = code::kTypeText;
    const std::uint32_t result = CallWithRegrow(
        [&] {
            return CallDatabase(request, code::kFieldGetValue, Word(&handle), name.Bytes(),
                                name.Count(), answer.Bytes(), answer.Count(), Word(&type));
        },
        answer);
    if (result != code::kOk) return false;
    value = answer.Text();
    return true;
}

// A field read as a number of the given type; 0 when the call fails.
std::uint32_t FieldGetNumber(KRIRequest& request, DatabaseHandle handle, const KRIString& field,
                             std::uint32_t type) {
    InputText name(field);
    std::uint32_t value = 0;
    std::uint32_t width = kNumberWidth;
    const std::uint32_t result =
        CallDatabase(request, code::kFieldGetValue, Word(&handle), name.Bytes(), name.Count(),
                     Word(&value), Word(&width), Word(&type));
    return result == code::kOk ? value : 0;
}

}  // namespace

std::uint32_t DatabaseStart(KRIRequest& request) {
    return CallDatabase(request, code::kDatabaseStart);
}

std::uint32_t DatabaseEnd(KRIRequest& request) { return CallDatabase(request, code::kDatabaseEnd); }

std::uint32_t DatabaseOpen(KRIRequest& request, const KRIString& name, std::uint32_t mode,
                           DatabaseHandle& handle) {
    InputText database(name), second{KRIString()};
    DatabaseHandle opened = 0;
    const std::uint32_t result =
        CallDatabase(request, code::kDatabaseOpen, Word(&opened), database.Bytes(), database.Count(),
                     second.Bytes(), second.Count(), Word(&mode));
    if (result == code::kOk) handle = opened;
    return result;
}

std::uint32_t DatabaseClose(KRIRequest& request, DatabaseHandle handle) {
    return OnHandle(request, code::kDatabaseClose, handle);
}

std::uint32_t DatabaseAddField(KRIRequest& request, DatabaseHandle handle, const KRIString& field,
                               std::uint32_t descriptor) {
    InputText name(field);
    return CallDatabase(request, code::kFieldAdd, Word(&handle), name.Bytes(), name.Count(), 0, 0,
                        Word(&descriptor));
}

std::uint32_t DatabaseFieldCount(KRIRequest& request, DatabaseHandle handle) {
    return CountOf(request, code::kFieldCount, handle);
}

std::uint32_t RecordCreate(KRIRequest& request, DatabaseHandle handle) {
    return OnHandle(request, code::kRecordCreate, handle);
}

std::uint32_t RecordAdd(KRIRequest& request, DatabaseHandle handle) {
    return OnHandle(request, code::kRecordAdd, handle);
}

std::uint32_t RecordUpdate(KRIRequest& request, DatabaseHandle handle) {
    return OnHandle(request, code::kRecordUpdate, handle);
}

std::uint32_t RecordDelete(KRIRequest& request, DatabaseHandle handle, RecordNumber record) {
    return OnRecord(request, code::kRecordDelete, handle, record);
}

std::uint32_t FieldSetInteger(KRIRequest& request, DatabaseHandle handle, const KRIString& field,
                              std::int32_t value) {
    InputText name(field);
    std::uint32_t width = kNumberWidth;
    std::uint32_t type = code::kTypeSigned;
    return CallDatabase(request, code::kFieldSetValue, Word(&handle), name.Bytes(), name.Count(),
                        Word(&value), Word(&width), Word(&type));
}

std::uint32_t FieldSetText(KRIRequest& request, DatabaseHandle handle, const KRIString& field,
                           const KRIString& value) {
    InputText name(field), text(value);
    std::uint32_t type = code::kTypeText;
    return CallDatabase(request, code::kFieldSetValue, Word(&handle), name.Bytes(), name.Count(),
                        text.Bytes(), text.Count(), Word(&type));
}

std::uint32_t FieldSetDecimal(KRIRequest& request, DatabaseHandle handle, const KRIString& field,
                              const KRIDecimal& value) {
    return FieldSetText(request, handle, field, value.ToText());
}

std::int32_t FieldGetInteger(KRIRequest& request, DatabaseHandle handle, const KRIString& field) {
    return std::int32_t(FieldGetNumber(request, handle, field, code::kTypeSigned));
}

std::uint32_t FieldGetUnsigned(KRIRequest& request, DatabaseHandle handle, const KRIString& field) {
    return FieldGetNumber(request, handle, field, code::kTypeUnsigned);
}

KRIString FieldGetText(KRIRequest& request, DatabaseHandle handle, const KRIString& field) {
    KRIString value;
    FieldGetTextOf(request, handle, field, kFieldTextCapacity, value);
    return value;
}

KRIDecimal FieldGetDecimal(KRIRequest& request, DatabaseHandle handle, const KRIString& field) {
    KRIString text;
    if (!FieldGetTextOf(request, handle, field, kFieldNumberCapacity, text)) return KRIDecimal();
    return KRIDecimal(kFieldNumberPrecision, kFieldNumberScale, text);
}

std::uint32_t SelectRecords(KRIRequest& request, DatabaseHandle handle, const KRIString& search) {
    InputText text(search);
    return CallDatabase(request, code::kSelectRecords, Word(&handle), text.Bytes(), text.Count());
}

std::uint32_t SelectionCount(KRIRequest& request, DatabaseHandle handle) {
    return CountOf(request, code::kSelectionCount, handle);
}

std::uint32_t MoveFirst(KRIRequest& request, DatabaseHandle handle) {
    return OnHandle(request, code::kMoveFirst, handle);
}

std::uint32_t MoveNext(KRIRequest& request, DatabaseHandle handle) {
    return OnHandle(request, code::kMoveNext, handle);
}

std::uint32_t MoveToRecord(KRIRequest& request, DatabaseHandle handle, RecordNumber record) {
    return OnRecord(request, code::kMoveToRecord, handle, record);
}

std::uint32_t MoveBy(KRIRequest& request, DatabaseHandle handle, std::int32_t step) {
    return CallDatabase(request, code::kMoveBy, Word(&handle), 0, 0, 0, 0, Word(&step));
}

}  // namespace kri
