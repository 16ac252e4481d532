#include "tags/failed_mail_edit.h"

#include <cstring>

#include "foundation/delimited_list.h"
#include "host/four_char_code.h"
#include "mail/mail_server.h"
#include "mail/message_file_name.h"
#include "mail/message_store.h"
#include "tags/failed_mail_log.h"
#include "tags/html_escape.h"
#include "tags/posted_ids.h"
#include "tags/record_writer.h"

namespace kri {
namespace {

using namespace failed_mail_log;

constexpr const char* kChooseAnother = "Please select an existing message.";

// One header: its label on the screen, its log field and the text area carrying it.
struct EditedHeader {
    const char* label;
    const char* field;
    const char* area;
};

constexpr EditedHeader kHeaders[] = {
    {" SMTP Server:", kSmtpServer, "kriSendMailSMTPServer"},
    {" From:", kFrom, "kriSendMailFrom"},
    {" Reply-To:", kReplyTo, "kriSendMailReplyTo"},
    {" To:", kTo, "kriSendMailTo"},
    {" CC:", kCc, "kriSendMailCC"},
    {" BCC:", kBcc, "kriSendMailBCC"},
    {" Subject:", kSubject, "kriSendMailSubject"},
};

KRIString HeaderRow(const EditedHeader& header, const KRIString& value) {
    return KRIString("\r\n<tr><td align=\"right\">") + header.label +
           "</td><td><textarea rows=\"2\" cols=\"30\" name=\"" + header.area + "\" wrap=\"soft\">" +
           HtmlEscaped(value) + "</textarea></td></tr>";
}

// The body of the stored message: the lines after its header zone (which ends with the
// first empty line) up to the line ".", each escaped and ended with CR LF.
KRIString StoredBody(const AdminScreen& screen, const KRIString& messageId) {
    KRIString content;
    if (!IsMessageId(messageId) ||
        !ReadStoredMessage(screen.logFolder, StoredMessageName(messageId), content))
        return KRIString();
    const KRIDelimitedList lines(content, "\r\n");
    KRIString body;
    bool inHeader = true;
    for (std::uint32_t i = 0; i < lines.Count(); ++i) {
        const KRIString line = lines.Item(i);
        if (inHeader) {
            inHeader = !line.IsEmpty();
            continue;
        }
        if (line == ".") break;
        body += HtmlEscaped(line) + "\r\n";
    }
    return body;
}

void AppendForm(AdminScreen& screen, RecordNumber record, const KRIString& messageId,
                std::int32_t page) {
    KRIString& out = screen.output;
    out += FormStart(screen);
    out += "\r\n<p>Make any changes and select the &quot;Save&quot; button:</p>";
    out += "\r\n<table border=\"0\" cellpadding=\"2\" cellspacing=\"2\">";
    out += "\r\n<tr bgcolor=\"#999999\"><th>Header</th><th>Value</th></tr>";
    for (const EditedHeader& header : kHeaders)
        out += HeaderRow(header, FieldGetText(screen.request, screen.handle, header.field));
    out += "\r\n</table>";
    out += HiddenInput(admin_field::kRecordId, RecordNumberText(record));
    out += HiddenInput(admin_field::kMessageId, messageId);
    out += HiddenInput(admin_field::kPage, NumberText(page));
    out += "\r\n<p>" + SubmitButton(admin_field::kAction, "Save") + " " +
           SubmitButton(admin_field::kAction, "Cancel") + "</p>";
    out += "</form>";
}

}  // namespace

std::uint32_t ShowEditScreen(AdminScreen& screen) {
    RecordNumber record = 0;
    std::int32_t page = 1;
    std::uint32_t result = ReadRecordId(screen, false, kChooseAnother, record);
    if (result != code::kOk) return result;
    result = ReadPage(screen, admin_field::kPage, false, kChooseAnother, page);
    if (result != code::kOk) return result;
    result = MoveToLogRecord(screen, record);
    if (result != code::kOk) return result;
    screen.output += CentredBoxStart(false);
    const KRIString messageId = FieldGetDecimal(screen.request, screen.handle, kMessageId).ToText();
    AppendForm(screen, record, messageId, page);
    screen.output += "\r\n<p>Message text:</p>\r\n<pre>" + StoredBody(screen, messageId) + "</pre>";
    screen.output += CentredBoxEnd();
    return code::kOk;
}

std::uint32_t SaveEditedRecord(AdminScreen& screen) {
    RecordNumber record = 0;
    std::uint32_t result = ReadRecordId(screen, false, kChooseAnother, record);
    if (result != code::kOk) return result;
    result = MoveToLogRecord(screen, record);
    if (result != code::kOk) return result;
    RecordWriter writer(screen.request, screen.handle);
    for (const EditedHeader& header : kHeaders) {
        KRIString value = PostedText(screen, header.area, KRIString());
        // The screens show what the record holds: a password typed into the server's
        // form is not kept (it belongs in the password file).
        if (std::strcmp(header.field, kSmtpServer) == 0) value = WithoutPassword(value);
        writer.Text(header.field, value);
    }
    result = CheckLogCall(screen.request, writer.Result(), UnableTo("set the field values in the"));
    if (result != code::kOk) return result;
    return CheckLogCall(screen.request, RecordUpdate(screen.request, screen.handle),
                        UnableTo("update a record to the"));
}

}  // namespace kri
