#include "tags/failed_mail_log.h"

#include "host/four_char_code.h"
#include "host/host_calls.h"

namespace kri {
namespace {

using namespace failed_mail_log;

struct LogField {
    const char* name;
    std::uint32_t descriptor;  // the host database's own encoding, passed unchanged
};

// The log's fields in the order they are added, each with the kind of value the module
// writes to it (RecordWriter's Decimal, Integer or Text) and what that value is.
constexpr LogField kLayout[kFieldCount] = {
    // Decimal: the message file's number, its name without the "msg" prefix.
    {kMessageId, 0x04050000},
    // One-letter text: the last reported status, "F" for failed.
    {kStatus, 0x02060001},
    // 32-bit integer: failed delivery attempts so far, 1 when the record is made.
    {kAttempts, 0x02020000},
    // Text: the mail server the deliveries were sent to.
    {kSmtpServer, 0x00070000},
    // Texts: the message's sender, reply address, recipients and subject, as reported.
    {kFrom, 0x00070000},
    {kReplyTo, 0x00070000},
    {kTo, 0x00070000},
    {kCc, 0x00070000},
    {kBcc, 0x00070000},
    {kSubject, 0x00070000},
    // Text: the outcome of the last attempt (the server's reply or why none came).
    {kInfo, 0x00070000},
};

constexpr const char* kTagName = "kriSendMail";

// Says that a layout was begun and a field add then failed, so the next opening finishes
// the layout instead of calling the log one of the wrong layout. It lives among the
// region's preferences because the host's database has no way to mark the log itself,
// and a log of too few fields that no one began here must stay as it is.
constexpr const char* kUnfinishedLayoutKey = "failedMailLogLayout";
constexpr const char* kUnfinished = "unfinished";

KRIString Quoted() { return KRIString("&quot;") + kDatabaseName + "&quot;"; }

KRIString UnableToOpen(const char* ending) { return UnableTo("open the", ending); }

// A layout of the wrong number of fields is not the log: say how to get a proper one.
void ReportWrongLayout(KRIRequest& request) {
    ReportLogFailure(
        request,
        "The " + Quoted() + " database is not the proper database layout for " + kTagName + " use.",
        "Delete the " + Quoted() + " database and " + kTagName +
            " will recreate it automatically.");
}

bool LayoutLeftUnfinished(KRIRequest& request) {
    KRIString value;
    GetPreference(request, kUnfinishedLayoutKey, value, KRIString());
    return value == kUnfinished;
}

// Adds the fields of the layout that follow the first `present`, in order, under the
// unfinished mark. Returns 0, or the failing call's result (reported and logged).
std::uint32_t AddMissingFields(KRIRequest& request, DatabaseHandle handle, std::uint32_t present) {
    SetPreference(request, kUnfinishedLayoutKey, kUnfinished);
    for (std::uint32_t i = present; i < kFieldCount; ++i) {
        const std::uint32_t result =
            DatabaseAddField(request, handle, kLayout[i].name, kLayout[i].descriptor);
        if (result != code::kOk)
            return CheckLogCall(request, result, UnableTo("add a field to the"));
    }
    RemovePreference(request, kUnfinishedLayoutKey);
    return code::kOk;
}

}  // namespace

void ReportLogFailure(KRIRequest& request, const KRIString& message, const KRIString& explanation) {
    ReportError(request, message, explanation);
    WriteLog(request, message);
}

std::uint32_t CheckLogCall(KRIRequest& request, std::uint32_t result, const KRIString& message) {
    if (result != code::kOk) ReportLogFailure(request, message, kContactAdministrator);
    return result;
}

KRIString UnableTo(const char* action, const char* ending) {
    return KRIString("The database system was unable to ") + action + " " + Quoted() + " database" +
           ending;
}

KRIString MessageIdSearch(const KRIString& id) { return KRIString(kMessageId) + " = '" + id + "'"; }

std::uint32_t EnsureLogLayout(KRIRequest& request, DatabaseHandle& handle) {
    DatabaseClose(request, handle);
    std::uint32_t result =
        CheckLogCall(request, DatabaseOpen(request, kDatabaseName, code::kAccessExclusive, handle),
                     UnableToOpen(" for exclusive access."));
    if (result != code::kOk) return result;
    // Counted again: another request may have made or finished the layout meanwhile.
    const std::uint32_t present = DatabaseFieldCount(request, handle);
    if (present < kFieldCount) {
        result = AddMissingFields(request, handle, present);
    } else if (present > kFieldCount) {
        ReportWrongLayout(request);
        result = code::kUnknownError;
    }
    DatabaseClose(request, handle);
    if (result != code::kOk) return result;
    return CheckLogCall(request, DatabaseOpen(request, kDatabaseName, code::kAccessShared, handle),
                        UnableToOpen(" for shared access."));
}

std::uint32_t OpenFailedMailLog(KRIRequest& request, DatabaseHandle& handle) {
    std::uint32_t result =
        CheckLogCall(request, DatabaseStart(request), "The database system failed to initialize.");
    if (result != code::kOk) return result;
    result = DatabaseOpen(request, kDatabaseName, code::kAccessShared, handle);
    if (result != code::kOk) {
        ReportLogFailure(
            request, UnableToOpen("."),
            "The database may be locked for exclusive use.  Try again in a few moments.");
        DatabaseEnd(request);
        return result;
    }
    const std::uint32_t fields = DatabaseFieldCount(request, handle);
    if (fields == kFieldCount) return code::kOk;
    if (fields != 0 && (fields > kFieldCount || !LayoutLeftUnfinished(request))) {
        ReportWrongLayout(request);
        CloseFailedMailLog(request, handle);
        return code::kUnknownError;
    }
    result = EnsureLogLayout(request, handle);
    if (result != code::kOk) DatabaseEnd(request);
    return result;
}

void CloseFailedMailLog(KRIRequest& request, DatabaseHandle handle) {
    DatabaseClose(request, handle);
    DatabaseEnd(request);
}

}  // namespace kri
