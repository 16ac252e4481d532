#include "tags/unlogged_messages.h"

#include "files/system_path.h"
#include "host/four_char_code.h"
#include "platform/file_system.h"
#include "tags/failed_mail_log.h"
#include "tags/html_escape.h"
#include "tags/posted_ids.h"

namespace kri {
namespace {

// The id of a message file's name, or false for any other entry of the folder.
bool MessageFileId(const platform::FolderEntry& entry, KRIString& id) {
    if (entry.isFolder) return false;
    const KRIString name(entry.name);
    if (!name.StartsWith(kMessageFilePrefix)) return false;
    id = name.Substring(KRIString(kMessageFilePrefix).Length());
    return IsMessageId(id);
}

}  // namespace

std::uint32_t AppendUnloggedMessages(AdminScreen& screen) {
    if (screen.logFolder.IsEmpty()) return code::kOk;
    platform::FolderReader folder(SystemPath(screen.logFolder));
    KRIString items;
    platform::FolderEntry entry;
    KRIString id;
    while (folder.Next(entry)) {
        if (!MessageFileId(entry, id)) continue;
        const std::uint32_t result =
            CheckLogCall(screen.request,
                         SelectRecords(screen.request, screen.handle,
                                       MessageIdSearch(MessageIdNumber(id).ToText())),
                         UnableTo("search the"));
        if (result != code::kOk) return result;
        if (SelectionCount(screen.request, screen.handle) == 0)
            items += KRIString("\r\n<li>") + HtmlEscaped(MessageFileName(id)) + "</li>";
    }
    if (items.IsEmpty()) return code::kOk;
    screen.output +=
        "\r\n<p align=\"center\">Stored messages that have no log record (their "
        "failure report never arrived):</p>\r\n<ul>";
    screen.output += items;
    screen.output += "\r\n</ul>";
    return code::kOk;
}

}  // namespace kri
