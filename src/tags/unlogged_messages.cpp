#include "tags/unlogged_messages.h"

#include "files/file_calls.h"
#include "host/four_char_code.h"
#include "mail/message_file_name.h"
#include "tags/failed_mail_log.h"
#include "tags/html_escape.h"
#include "tags/posted_ids.h"

namespace kri {
namespace {

// The id of a message file's name, or false for any other entry of the folder.
bool MessageFileId(const KRIString& name, bool isFolder, KRIString& id) {
    if (isFolder || !name.StartsWith(kMessageFilePrefix)) return false;
    id = name.Substring(kMessageFilePrefixLength);
    return IsMessageId(id);
}

}  // namespace

std::uint32_t AppendUnloggedMessages(AdminScreen& screen) {
    if (screen.logFolder.IsEmpty()) return code::kOk;
    KRIString items;
    KRIString id;
    std::uint32_t result = code::kOk;
    files::ListFolder(screen.logFolder, [&](const KRIString& name, bool isFolder) {
        if (!MessageFileId(name, isFolder, id)) return true;
        result = CheckLogCall(screen.request,
                              SelectRecords(screen.request, screen.handle,
                                            MessageIdSearch(MessageIdNumber(id).ToText())),
                              UnableTo("search the"));
        if (result != code::kOk) return false;
        if (SelectionCount(screen.request, screen.handle) == 0)
            items += KRIString("\r\n<li>") + HtmlEscaped(StoredMessageName(id)) + "</li>";
        return true;
    });
    if (result != code::kOk) return result;
    if (items.IsEmpty()) return code::kOk;
    screen.output +=
        "\r\n<p align=\"center\">Stored messages that have no log record (their "
        "failure report never arrived):</p>\r\n<ul>";
    screen.output += items;
    screen.output += "\r\n</ul>";
    return code::kOk;
}

}  // namespace kri
