#include "tags/tag_enablement_page.h"

#include <algorithm>
#include <cstddef>

#include "host/host_calls.h"
#include "tags/mail_preferences.h"

namespace kri {
namespace {

constexpr std::size_t kCellsPerRow = 3;
constexpr const char* kDisabled = "no";

// The checkbox of one tag.
KRIString TagCell(KRIRequest& request, const TagRecord& tag) {
    const KRIString& name = tag.key.Name();
    KRIString enabled;
    GetPreference(request, name, enabled, "yes");
    KRIString cell = KRIString("<input type=\"checkbox\" name=\"") + name + "\" value=\"yes\"";
    if (enabled == "yes") cell += " CHECKED";
    return cell + ">" + name;
}

// Rows of kCellsPerRow tags; the last row is filled up with empty cells.
void AppendTagRows(KRIRequest& request, std::span<const TagRecord> tags, KRIString& output) {
    for (std::size_t first = 0; first < tags.size(); first += kCellsPerRow) {
        const auto row = tags.subspan(first, std::min(kCellsPerRow, tags.size() - first));
        output += "\r\n<tr>";
        for (const TagRecord& tag : row) {
            output += "<td width=\"33%\">";
            output += TagCell(request, tag);
            output += "</td>";
        }
        for (std::size_t filler = row.size(); filler < kCellsPerRow; ++filler)
            output += "<td width=\"33%\">&nbsp;</td>";
        output += "</tr>";
    }
}

void AppendMailSection(const KRIString& section, KRIString& output) {
    output += "\r\n<tr>\r\n<td>";
    output += section;
    output += "\r\n</td>\r\n</tr>";
}

}  // namespace

void BuildTagEnablementPage(KRIRequest& request, std::span<const TagRecord> tags,
                            KRIString& output) {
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

void SaveTagEnablementPage(KRIRequest& request, std::span<const TagRecord> tags) {
    for (const TagRecord& tag : tags) {
        const KRIString& name = tag.key.Name();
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
