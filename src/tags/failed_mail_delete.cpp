/*
 * Deletes a logged message over two requests: the first writes a Yes/No form that carries the ids
 * and the page in hidden fields, the second acts on what that form posts. The second takes the
 * message id from the log record through ChooseLoggedMessage. The record is deleted before the
 * stored file and the waiting resend, so a failed database call leaves both of those alone.
 */
#include "tags/failed_mail_delete.h"

#include "host/four_char_code.h"
#include "mail/message_file_name.h"
#include "mail/message_store.h"
#include "mail/outbox.h"
#include "tags/failed_mail_log.h"
#include "tags/posted_ids.h"

namespace kri {
namespace {

constexpr const char* kChooseForDeletion = "Please select an existing message for deletion.";

}  // namespace

std::uint32_t ShowDeleteConfirmation(AdminScreen& screen) {
    RecordNumber record = 0;
    KRIString messageId;
    std::int32_t page = 1;
    std::uint32_t result = ReadRecordId(screen, true, kChooseForDeletion, record);
    if (result != code::kOk) return result;
    result = ReadMessageId(screen, true, kChooseForDeletion, messageId);
    if (result != code::kOk) return result;
    result = ReadPage(screen, admin_field::kPage, true, kChooseForDeletion, page);
    if (result != code::kOk) return result;
    // Output is first touched here, after all three values were read, so a refused request leaves
    // no half-written form.
    KRIString& out = screen.output;
    out += CentredFormStart(screen);
    out += "\r\n<p>Are you sure you want to delete this message?</p>";
    out += HiddenInput(admin_field::kRecordId, RecordNumberText(record));
    out += HiddenInput(admin_field::kMessageId, messageId);
    out += HiddenInput(admin_field::kPage, NumberText(page));
    // Both buttons post this same action; the confirmation field alone tells Yes from No.
    out += HiddenInput(admin_field::kAction, "DeleteMessage");
    out += "\r\n<p>" + SubmitButton(admin_field::kConfirmation, "Yes") + " " +
           SubmitButton(admin_field::kConfirmation, "No") + "</p>";
    out += CentredFormEnd();
    return code::kOk;
}

std::uint32_t DeleteConfirmedMessage(AdminScreen& screen) {
    // The fallback "No" makes a missing confirmation keep the message. Returning 0 lets the caller
    // go on to the list.
    if (!(PostedText(screen, admin_field::kConfirmation, "No") == "Yes")) return code::kOk;
    RecordNumber record = 0;
    KRIString messageId;
    std::uint32_t result = ChooseLoggedMessage(screen, kChooseForDeletion, record, messageId);
    if (result != code::kOk) return result;
    result = CheckLogCall(screen.request, RecordDelete(screen.request, screen.handle, record),
                          UnableTo("delete a record from the"));
    // The id is about to name files, so it is checked even though it came from the log. If it does
    // not pass, the record is gone, no file is touched and the result is still 0.
    if (result != code::kOk || !IsMessageId(messageId)) return result;
    DeleteStoredMessage(screen.logFolder, StoredMessageName(messageId));
    // A resend still waiting for its turn would send the message after all.
    CancelWaitingResend(screen.logFolder, StoredMessageName(messageId));
    return result;
}

}  // namespace kri
