// What the four failed-mail administration screens share: the request they answer, the
// open log, the page they post back to, the form-field names, the pieces of form markup,
// and the reading of the values a screen posted. Every value that came from a page, a
// report or the log is HTML-escaped where it is written; fixed markup is written as is.
//
// Thread rules: a screen belongs to the request's thread.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "host/database_calls.h"
#include "host/request.h"

namespace kri {

namespace admin_field {
inline constexpr const char* kAction = "kriSendMailAction";
inline constexpr const char* kRecordId = "kriSendMailRecordID";
inline constexpr const char* kMessageId = "kriSendMailMessageID";
inline constexpr const char* kPage = "kriSendMailPage";
inline constexpr const char* kPrevPage = "kriSendMailPrevPage";
inline constexpr const char* kNextPage = "kriSendMailNextPage";
inline constexpr const char* kConfirmation = "kriSendMailConfirmation";
}  // namespace admin_field

// One request of the administration and what its screen works with.
struct AdminScreen {
    KRIRequest& request;
    KRIString& output;
    DatabaseHandle handle;  // the failed-mail log, open shared
    KRIString script;       // SCRIPT_NAME: every form posts back to it
    KRIString logFolder;    // where the message files are
    std::int32_t pageSize;  // records on one list page
};

// "\r\n<form method=\"post\" action=\"" + the escaped script + "\">".
KRIString FormStart(const AdminScreen& screen);
// <input type="hidden" name="name" value="value">, the value escaped.
KRIString HiddenInput(const char* name, const KRIString& value);
// <input type="submit" name="name" value="value">; value is fixed markup.
KRIString SubmitButton(const char* name, const char* value);
// The centred one-cell table the edit, delete and resend screens show their content in;
// centredContent centres the cell's content as well. CentredBoxEnd closes it.
KRIString CentredBoxStart(bool centredContent);
KRIString CentredBoxEnd();
// A centred box with centred content that holds the screen's form, and its end.
KRIString CentredFormStart(const AdminScreen& screen);
KRIString CentredFormEnd();
// The decimal text of a number or a record number.
KRIString NumberText(std::int32_t value);
KRIString RecordNumberText(RecordNumber record);

// The posted text, or fallback when it is absent.
KRIString PostedText(const AdminScreen& screen, const char* field, const KRIString& fallback);

// The posted ids and page numbers. Absent, a record id is 0, a message id empty and a page
// 1, unless required: then "The record ID could not be found." (message, page) is
// reported with explanation and the result is 'MNtF'. A record or message id that is
// present but not decimal digits is treated as missing, required or not. Otherwise the
// result is 0.
std::uint32_t ReadRecordId(AdminScreen& screen, bool required, const char* explanation,
                           RecordNumber& record);
std::uint32_t ReadMessageId(AdminScreen& screen, bool required, const char* explanation,
                            KRIString& id);
std::uint32_t ReadPage(AdminScreen& screen, const char* field, bool required,
                       const char* explanation, std::int32_t& page);

// Selects every record of the log and makes record current. Returns 0, or the result
// of the call that failed (reported and logged).
std::uint32_t MoveToLogRecord(AdminScreen& screen, RecordNumber record);

// The logged message a Delete or Resend posts: the posted record id (required) made
// current, and that record's own message id in digits, which names its file. A posted
// message id is not needed; absent or empty, it changes nothing, but one that names
// another message than the record's is refused ("The message ID does not belong to the
// record.", 'MNtF'), since the form that posted it was not made from this record.
// Returns 0, 'MNtF' (reported) for a missing or mismatched id, or the result of the
// database call that failed.
std::uint32_t ChooseLoggedMessage(AdminScreen& screen, const char* explanation,
                                  RecordNumber& record, KRIString& messageId);

}  // namespace kri
