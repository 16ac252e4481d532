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

constexpr LogField kLayout[kFieldCount] = {
    {kMessageId, 0x04050000}, {kStatus, 0x02060001}, {kAttempts, 0x02020000},
    {kSmtpServer, 0x00070000}, {kFrom, 0x00070000},  {kReplyTo, 0x00070000},
    {kTo, 0x00070000},         {kCc, 0x00070000},    {kBcc, 0x00070000},
    {kSubject, 0x00070000},    {kInfo, 0x00070000},
};

constexpr const char* kTagName = "kriSendMail";

KRIString Quoted() { return KRIString("&quot;") + kDatabaseName + "&quot;"; }

KRIString UnableToOpen(const char* ending) { return UnableTo("open the", ending); }

// A layout of the wrong number of fields is not the log: say how to get a proper one.
void ReportWrongLayout(KRIRequest& request) {
    ReportLogFailure(request,
                     "The " + Quoted() + " database is not the proper database layout for " +
                         kTagName + " use.",
                     "Delete the " + Quoted() + " database and " + kTagName +
                         " will recreate it automatically.");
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

KRIString MessageFileName(const KRIString& messageId) {
    return KRIString(kMessageFilePrefix) + messageId;
}

KRIString MessageIdSearch(const KRIString& id) {
    return KRIString(kMessageId) + " = '" + id + "'";
}

std::uint32_t EnsureLogLayout(KRIRequest& request, DatabaseHandle& handle) {
    DatabaseClose(request, handle);
    const std::uint32_t result =
        CheckLogCall(request, DatabaseOpen(request, kDatabaseName, code::kAccessExclusive, handle),
                     UnableToOpen(" for exclusive access."));
    if (result != code::kOk) return result;
    for (const LogField& field : kLayout) {
        if (DatabaseAddField(request, handle, field.name, field.descriptor) != code::kOk) break;
    }
    DatabaseClose(request, handle);
    return CheckLogCall(request, DatabaseOpen(request, kDatabaseName, code::kAccessShared, handle),
                        UnableToOpen(" for shared access."));
}

std::uint32_t OpenFailedMailLog(KRIRequest& request, DatabaseHandle& handle) {
    std::uint32_t result =
        CheckLogCall(request, DatabaseStart(request), "The database system failed to initialize.");
    if (result != code::kOk) return result;
    result = DatabaseOpen(request, kDatabaseName, code::kAccessShared, handle);
    if (result != code::kOk) {
        ReportLogFailure(request, UnableToOpen("."),
                         "The database may be locked for exclusive use.  Try again in a few moments.");
        DatabaseEnd(request);
        return result;
    }
    const std::uint32_t fields = DatabaseFieldCount(request, handle);
    if (fields == kFieldCount) return code::kOk;
    if (fields == 0) {
        result = EnsureLogLayout(request, handle);
        if (result == code::kOk) return code::kOk;
        DatabaseEnd(request);
        return result;
    }
    ReportWrongLayout(request);
    CloseFailedMailLog(request, handle);
    return code::kUnknownError;
}

void CloseFailedMailLog(KRIRequest& request, DatabaseHandle handle) {
    DatabaseClose(request, handle);
    DatabaseEnd(request);
}

}  // namespace kri
