/*
 * Sets fields through the host until a set returns nonzero. That result stays in result_ and turns
 * later sets into no-ops, while returning the writer lets calls chain.
 */
#include "tags/record_writer.h"

namespace kri {

RecordWriter& RecordWriter::Text(const char* field, const KRIString& value) {
    if (result_ == 0) result_ = FieldSetText(request_, handle_, field, value);
    return *this;
}

RecordWriter& RecordWriter::Integer(const char* field, std::int32_t value) {
    if (result_ == 0) result_ = FieldSetInteger(request_, handle_, field, value);
    return *this;
}

RecordWriter& RecordWriter::Decimal(const char* field, const KRIDecimal& value) {
    if (result_ == 0) result_ = FieldSetDecimal(request_, handle_, field, value);
    return *this;
}

}  // namespace kri
