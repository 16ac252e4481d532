#include "tags/failed_mail_list.h"

#include <initializer_list>

#include "foundation/delimited_list.h"
#include "host/four_char_code.h"
#include "tags/failed_mail_log.h"
#include "tags/html_escape.h"
#include "tags/unlogged_messages.h"

namespace kri {
namespace {

using namespace failed_mail_log;

constexpr std::uint32_t kRecipientsShown = 3;
constexpr std::uint32_t kSubjectShownWhole = 25;
constexpr std::uint32_t kSubjectCut = 22;

KRIString Cell(const char* align, const KRIString& html) {
    return KRIString("<td align=\"") + align + "\">" + html + "</td>";
}

// The first recipients of a comma-separated list, one per line.
KRIString FirstRecipients(const KRIString& to) {
    const KRIDelimitedList items(to, ",");
    KRIString html;
    for (std::uint32_t i = 0; i < items.Count() && i < kRecipientsShown; ++i) {
        if (i > 0) html += "<br>";
        html += HtmlEscaped(items.Item(i));
    }
    return html;
}

KRIString ShortSubject(const KRIString& subject) {
    if (subject.Length() <= kSubjectShownWhole) return HtmlEscaped(subject);
    return HtmlEscaped(subject.Substring(0, kSubjectCut)) + "...";
}

KRIString Field(AdminScreen& screen, const char* field) {
    return FieldGetText(screen.request, screen.handle, field);
}

// The form of the current record; rows alternate their colour, starting light.
void AppendRecordRow(AdminScreen& screen, std::int32_t page, std::int32_t row) {
    KRIString& out = screen.output;
    out += FormStart(screen);
    out += HiddenInput(admin_field::kRecordId, RecordNumberText(FieldGetUnsigned(
                                                   screen.request, screen.handle, kRecordNumber)));
    out += HiddenInput(admin_field::kMessageId,
                       FieldGetDecimal(screen.request, screen.handle, kMessageId).ToText());
    out += HiddenInput(admin_field::kPage, NumberText(page));
    out += KRIString("<tr bgcolor=\"") + (row % 2 == 0 ? "#cccccc" : "#aaaaaa") + "\">";
    out += Cell("left", HtmlEscaped(Field(screen, kFrom)));
    out += Cell("left", FirstRecipients(Field(screen, kTo)));
    out += Cell("left", ShortSubject(Field(screen, kSubject)));
    out += Cell("right", NumberText(FieldGetInteger(screen.request, screen.handle, kAttempts)));
    KRIString buttons;
    for (const char* label : {"Edit", "Send", "Delete"})
        buttons += SubmitButton(admin_field::kAction, label) + " ";
    out += Cell("center", buttons);
    out += "</tr></form>";
}

void AppendPagingForm(AdminScreen& screen, std::int32_t page, bool more) {
    KRIString& out = screen.output;
    out += FormStart(screen);
    out += "<tr><td align=\"center\" colspan=\"5\">";
    if (page > 1) {
        out += HiddenInput(admin_field::kPrevPage, NumberText(page - 1));
        out += SubmitButton(admin_field::kAction, "&lt;&lt;");
    }
    if (more) {
        out += " ";
        out += HiddenInput(admin_field::kNextPage, NumberText(page + 1));
        out += SubmitButton(admin_field::kAction, "&gt;&gt;");
    }
    out += "</td></tr></form>\r\n</table>";
}

std::uint32_t Moved(AdminScreen& screen, std::uint32_t result) {
    return CheckLogCall(screen.request, result, UnableTo("move to the requested record in the"));
}

std::uint32_t AppendRecords(AdminScreen& screen, std::int32_t requested) {
    const std::uint32_t count = SelectionCount(screen.request, screen.handle);
    if (count == 0) {
        screen.output += "No failed mail.";
        return code::kOk;
    }
    const std::int64_t size = screen.pageSize;
    const std::int64_t pages = (std::int64_t(count) + size - 1) / size;
    const std::int64_t page = requested < 1 ? 1 : (requested > pages ? pages : requested);
    const std::int64_t skipped = (page - 1) * size;
    // A search leaves the cursor before the first record; the page starts from there.
    std::uint32_t result = Moved(screen, MoveFirst(screen.request, screen.handle));
    if (result != code::kOk) return result;
    if (skipped > 0) {
        result = Moved(screen, MoveBy(screen.request, screen.handle, std::int32_t(skipped)));
        if (result != code::kOk) return result;
    }
    screen.output +=
        "\r\n<table border=\"0\" cellpadding=\"2\" cellspacing=\"2\" align=\"center\">";
    screen.output +=
        "\r\n<tr bgcolor=\"#999999\"><th>From</th><th>To</th><th>Subject</th>"
        "<th>Tries</th><th>Operation</th></tr>";
    const std::int64_t shown =
        std::int64_t(count) - skipped < size ? std::int64_t(count) - skipped : size;
    for (std::int64_t row = 0; row < shown; ++row) {
        if (row > 0) {
            result = Moved(screen, MoveNext(screen.request, screen.handle));
            if (result != code::kOk) return result;
        }
        AppendRecordRow(screen, std::int32_t(page), std::int32_t(row));
    }
    AppendPagingForm(screen, std::int32_t(page), skipped + shown < std::int64_t(count));
    return code::kOk;
}

}  // namespace

std::uint32_t ShowFailedMailList(AdminScreen& screen, std::int32_t page) {
    const std::uint32_t result =
        CheckLogCall(screen.request, SelectRecords(screen.request, screen.handle, KRIString()),
                     UnableTo("search the"));
    if (result != code::kOk) return result;
    const std::uint32_t listed = AppendRecords(screen, page);
    if (listed != code::kOk) return listed;
    return AppendUnloggedMessages(screen);
}

}  // namespace kri
