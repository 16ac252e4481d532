/*
 * Builds the markup shared by the failed-mail screens and turns posted form fields into checked
 * values. The typed readers all go through ReadPosted, which keeps a default, accepts the text or
 * reports an error; the reader then converts what was accepted. ChooseLoggedMessage builds on
 * them: it reads the record number, makes that record current and takes the message id from the
 * log instead of the form. Failures travel up as result codes, with the report already made.
 */
#include "tags/admin_screen.h"

#include "foundation/text_utilities.h"
#include "host/four_char_code.h"
#include "host/host_calls.h"
#include "tags/failed_mail_log.h"
#include "tags/html_escape.h"
#include "tags/posted_ids.h"

namespace kri {
namespace {

// Lets any page text through, so ReadPage can fail only when a required page is absent.
bool AnyText(const KRIString&) { return true; }

bool IsRecordId(const KRIString& text) {
    RecordNumber unused = 0;
    return ParseRecordNumber(text, unused);
}

// Reads field into value. Absent and not required: value stays as it is and the result
// is 0. Absent when required, or present and not valid: the report of `what` ("record",
// "message" or "page") and 'MNtF'.
std::uint32_t ReadPosted(AdminScreen& screen, const char* field, bool required,
                         bool (*valid)(const KRIString&), const char* what, const char* explanation,
                         KRIString& value) {
    KRIString posted;
    // Read into a local first, so the caller's default in value survives unless the posted text
    // passes the check.
    const bool present = GetPostArgument(screen.request, field, 0, posted, KRIString());
    if (present && valid(posted)) {
        value = posted;
        return code::kOk;
    }
    // A text that is present but not valid gets past this line even when the field is optional: a
    // record id posted as "abc" is reported, an absent one is not.
    if (!present && !required) return code::kOk;
    ReportError(screen.request, KRIString("The ") + what + " ID could not be found.", explanation);
    return code::kNotFound;
}

}  // namespace

KRIString FormStart(const AdminScreen& screen) {
    return KRIString("\r\n<form method=\"post\" action=\"") + HtmlEscaped(screen.script) + "\">";
}

// The name is written unescaped, so pass fixed text such as the admin_field constants.
KRIString HiddenInput(const char* name, const KRIString& value) {
    return KRIString("<input type=\"hidden\" name=\"") + name + "\" value=\"" + HtmlEscaped(value) +
           "\">";
}

KRIString SubmitButton(const char* name, const char* value) {
    return KRIString("<input type=\"submit\" name=\"") + name + "\" value=\"" + value + "\">";
}

// The td tag is left open in the first literal so that the align attribute can still be added to
// it.
KRIString CentredBoxStart(bool centredContent) {
    return KRIString(
               "\r\n<table border=\"0\" cellpadding=\"4\" cellspacing=\"0\" "
               "align=\"center\"><tr><td") +
           (centredContent ? " align=\"center\">" : ">");
}

KRIString CentredBoxEnd() { return "\r\n</td></tr></table>"; }

KRIString CentredFormStart(const AdminScreen& screen) {
    return CentredBoxStart(true) + FormStart(screen);
}

KRIString CentredFormEnd() { return KRIString("</form>") + CentredBoxEnd(); }

KRIString NumberText(std::int32_t value) { return RadixFormatSigned(value, 10, 1); }

KRIString RecordNumberText(RecordNumber record) { return RadixFormat(record, 10, 1); }

KRIString PostedText(const AdminScreen& screen, const char* field, const KRIString& fallback) {
    KRIString value;
    GetPostArgument(screen.request, field, 0, value, fallback);
    return value;
}

std::uint32_t ReadRecordId(AdminScreen& screen, bool required, const char* explanation,
                           RecordNumber& record) {
    // An absent optional id goes through the same parse as a posted one and comes out as record 0.
    KRIString text("0");
    const std::uint32_t result = ReadPosted(screen, admin_field::kRecordId, required, IsRecordId,
                                            "record", explanation, text);
    if (result != code::kOk) return result;
    // The parse needs no check: text is either the "0" above or something IsRecordId has already
    // parsed.
    ParseRecordNumber(text, record);
    return code::kOk;
}

std::uint32_t ReadMessageId(AdminScreen& screen, bool required, const char* explanation,
                            KRIString& id) {
    // ReadPosted leaves value alone when the field is absent, so without this an old id in the
    // caller's variable would remain.
    id.Clear();
    return ReadPosted(screen, admin_field::kMessageId, required, IsMessageId, "message",
                      explanation, id);
}

std::uint32_t ReadPage(AdminScreen& screen, const char* field, bool required,
                       const char* explanation, std::int32_t& page) {
    KRIString text("1");
    const std::uint32_t result =
        ReadPosted(screen, field, required, AnyText, "page", explanation, text);
    // Runs after a failure too: a missing required page gives 1, so callers must go by the result
    // and not by page.
    page = ParseInteger(text, 10);
    return result;
}

std::uint32_t ChooseLoggedMessage(AdminScreen& screen, const char* explanation,
                                  RecordNumber& record, KRIString& messageId) {
    std::uint32_t result = ReadRecordId(screen, true, explanation, record);
    if (result != code::kOk) return result;
    // Must come before the field is read, because FieldGetDecimal is given no record number and
    // depends on the current record.
    result = MoveToLogRecord(screen, record);
    if (result != code::kOk) return result;
    const KRIDecimal logged =
        FieldGetDecimal(screen.request, screen.handle, failed_mail_log::kMessageId);
    messageId = logged.ToText();
    const KRIString posted = PostedText(screen, admin_field::kMessageId, KRIString());
    // IsMessageId comes first so that MessageIdNumber sees only checked text. On a mismatch
    // messageId already holds the log's id, so callers may use it only when the result is 0.
    if (posted.IsEmpty() || (IsMessageId(posted) && MessageIdNumber(posted) == logged))
        return code::kOk;
    ReportError(screen.request, "The message ID does not belong to the record.", explanation);
    return code::kNotFound;
}

std::uint32_t MoveToLogRecord(AdminScreen& screen, RecordNumber record) {
    const std::uint32_t result =
        CheckLogCall(screen.request, SelectRecords(screen.request, screen.handle, KRIString()),
                     UnableTo("search the"));
    // Without a selection the move is not tried, so the report names the call that failed first.
    if (result != code::kOk) return result;
    return CheckLogCall(screen.request, MoveToRecord(screen.request, screen.handle, record),
                        UnableTo("move to the requested record in the"));
}

}  // namespace kri
