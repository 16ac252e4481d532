// The calls on the host's record database, made through the database callback. Each
// returns the host's result code unchanged (0 is success) unless its comment names another
// result; a text answer grows once when the host answers 'MBtS'. Nothing here throws
// except for exhausted memory, and nothing reports to the page: callers decide what a
// failure means.
//
// A handle is valid from a successful DatabaseOpen to its DatabaseClose. Field values
// travel as texts or as 32-bit numbers behind a pointer with a width of 4.
//
// Thread rules: no state between calls; each call touches only its arguments and the
// request block of the current call.
#pragma once

#include <cstdint>

#include "foundation/decimal.h"
#include "foundation/text_string.h"
#include "host/request.h"

namespace kri {

using DatabaseHandle = std::uint32_t;
using RecordNumber = std::uint32_t;

// The session around every use of the database. The module never passes start texts.
std::uint32_t DatabaseStart(KRIRequest& request);
std::uint32_t DatabaseEnd(KRIRequest& request);

// mode is code::kAccessShared or code::kAccessExclusive; handle is written on success only.
std::uint32_t DatabaseOpen(KRIRequest& request, const KRIString& name, std::uint32_t mode,
                           DatabaseHandle& handle);
std::uint32_t DatabaseClose(KRIRequest& request, DatabaseHandle handle);

// Layout. The descriptor belongs to the host's database and is passed unchanged.
std::uint32_t DatabaseAddField(KRIRequest& request, DatabaseHandle handle, const KRIString& field,
                               std::uint32_t descriptor);
// The number of fields; 0 when the call fails.
std::uint32_t DatabaseFieldCount(KRIRequest& request, DatabaseHandle handle);

// Records: create makes a new, empty current record that add stores; update writes the
// changed current record back.
std::uint32_t RecordCreate(KRIRequest& request, DatabaseHandle handle);
std::uint32_t RecordAdd(KRIRequest& request, DatabaseHandle handle);
std::uint32_t RecordUpdate(KRIRequest& request, DatabaseHandle handle);
std::uint32_t RecordDelete(KRIRequest& request, DatabaseHandle handle, RecordNumber record);

// Fields of the current record.
std::uint32_t FieldSetInteger(KRIRequest& request, DatabaseHandle handle, const KRIString& field,
                              std::int32_t value);
std::uint32_t FieldSetText(KRIRequest& request, DatabaseHandle handle, const KRIString& field,
                           const KRIString& value);
// The number goes as its text.
std::uint32_t FieldSetDecimal(KRIRequest& request, DatabaseHandle handle, const KRIString& field,
                              const KRIDecimal& value);
// The value, or 0 when the call fails.
std::int32_t FieldGetInteger(KRIRequest& request, DatabaseHandle handle, const KRIString& field);
std::uint32_t FieldGetUnsigned(KRIRequest& request, DatabaseHandle handle, const KRIString& field);
// The text, or the empty text when the call fails.
KRIString FieldGetText(KRIRequest& request, DatabaseHandle handle, const KRIString& field);
// The field's text read as a number of precision 75 and scale 25; an empty number of the
// default precision and scale when the call fails.
KRIDecimal FieldGetDecimal(KRIRequest& request, DatabaseHandle handle, const KRIString& field);

// Selection and moving. A search text is the host's business; the empty text selects all.
std::uint32_t SelectRecords(KRIRequest& request, DatabaseHandle handle, const KRIString& search);
// The number of selected records; 0 when the call fails.
std::uint32_t SelectionCount(KRIRequest& request, DatabaseHandle handle);
std::uint32_t MoveFirst(KRIRequest& request, DatabaseHandle handle);
std::uint32_t MoveNext(KRIRequest& request, DatabaseHandle handle);
std::uint32_t MoveToRecord(KRIRequest& request, DatabaseHandle handle, RecordNumber record);
std::uint32_t MoveBy(KRIRequest& request, DatabaseHandle handle, std::int32_t step);

}  // namespace kri
