#include "tags/tag_enablement_page.h"

#include "host/host_calls.h"
#include "tags/mail_preferences.h"

namespace kri {
namespace {

constexpr int kCellsPerRow = 3;
constexpr const char* kDisabled = "no";

// The checkbox of one tag, or a filler once the table is used up.
KRIString TagCell(KRIRequest& request, const TagRecord*& tag) {
    if (!tag->handler) return "&nbsp;";
    const KRIString& name = tag->key.Name();
    ++tag;
    KRIString enabled;
    GetPreference(request, name, enabled, "yes");
    KRIString cell = KRIString("<input type=\"checkbox\" name=\"") + name + "\" value=\"yes\"";
    if (enabled == "yes") cell += " CHECKED";
    return cell + ">" + name;
}

void AppendTagRows(KRIRequest& request, const TagRecord* tags, KRIString& output) {
    const TagRecord* next = tags;
    while (next->handler) {
        output += "\r\n<tr>";
        for (int cell = 0; cell < kCellsPerRow; ++cell) {
            output += "<td width=\"33%\">";
            output += TagCell(request, next);
            output += "</td>";
        }
        output += "</tr>";
    }
}

void AppendMailSection(const KRIString& section, KRIString& output) {
    output += "\r\n<tr>\r\n<td>";
    output += section;
    output += "\r\n</td>\r\n</tr>";
}

}  // namespace

void BuildTagEnablementPage(KRIRequest& request, const TagRecord* tags, KRIString& output) {
    output +=
        "<table width=\"100%\" border=\"2\" cellspacing=\"1\" cellpadding=\"4\" align=\"center\">";
    output += "\r\n<tr>\r\n<td>";
    output +=
        "\r\n<table width=\"95%\" border=\"0\" cellspacing=\"0\" cellpadding=\"1\" "
        "align=\"center\">";
    output +=
        "\r\n<tr><td colspan=\"3\">Deselect any KRI tags that should be disabled for this "
        "region.<br><br></td></tr>";
    AppendTagRows(request, tags, output);
    output += "\r\n</table>";
    output += "\r\n</td>\r\n</tr>";
    AppendMailSection(MailServerSection(request), output);
    AppendMailSection(GmtOffsetSection(request), output);
    AppendMailSection(PasswordAndCaFilesSection(request), output);
    output += "\r\n</table>";
}

void SaveTagEnablementPage(KRIRequest& request, const TagRecord* tags) {
    for (const TagRecord* tag = tags; tag->handler; ++tag) {
        const KRIString& name = tag->key.Name();
        KRIString posted;
        GetPostArgument(request, name, 0, posted, KRIString());
        if (posted.IsEmpty() || posted == kDisabled) {
            SetPreference(request, name, kDisabled);
        } else {
            RemovePreference(request, name);
        }
    }
    SaveMailPreferences(request);
}

}  // namespace kri
