#include "support/failed_mail_records.h"

namespace kri::test {

const std::vector<MemoryDatabase::Field>& LogLayout() {
    static const std::vector<MemoryDatabase::Field> layout = {
        {"Message ID", 0x04050000}, {"Status", 0x02060001}, {"Attempts", 0x02020000},
        {"SMTP Server", 0x00070000}, {"From", 0x00070000},  {"ReplyTo", 0x00070000},
        {"To", 0x00070000},          {"CC", 0x00070000},    {"BCC", 0x00070000},
        {"Subject", 0x00070000},     {"Info", 0x00070000},
    };
    return layout;
}

void DefineLog(MemoryDatabase& database) { database.Define(kLogName, LogLayout()); }

MemoryDatabase::Values LogRecord(const std::string& messageId, const MemoryDatabase::Values& values) {
    MemoryDatabase::Values record = {
        {"Message ID", messageId}, {"Status", "F"},        {"Attempts", "1"},
        {"SMTP Server", "smtp.example"}, {"From", "shop@example.com"}, {"ReplyTo", ""},
        {"To", "ann@example.com"},       {"CC", ""},                   {"BCC", ""},
        {"Subject", "Your order"},       {"Info", "550- mailbox unavailable"},
    };
    for (const auto& [field, value] : values) record[field] = value;
    return record;
}

}  // namespace kri::test
