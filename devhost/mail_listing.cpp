/*
 * Builds the mail list page and fetches single messages straight from the folder, with no index or
 * cache. MailIndexHtml summarises each accepted file by its headers, sorts by file time and writes
 * a table whose links carry the file names. MailMessage applies the same name test as the list, so
 * both agree on which names count as mail.
 */
#include "mail_listing.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "html_text.h"
#include "tag_names.h"

namespace devhost {

namespace fs = std::filesystem;

namespace {

struct MailSummary {
    std::string file;
    fs::file_time_type time;
    std::string from, to, subject, date;
};

// At least one character must precede the four of ".eml", and the length test must come before the
// substr that relies on it. The allowed characters include no slash, so a name from a request
// stays a single path component, and none of them needs escaping in a link.
bool IsMailFileName(std::string_view name) {
    if (name.size() < 5 || name.size() > 128 || name.front() == '.') return false;
    if (!EqualsIgnoringCase(name.substr(name.size() - 4), ".eml")) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
    });
}

std::string ValueAfter(const std::string& line, std::size_t prefixLength) {
    std::size_t start = line.find_first_not_of(" \t", prefixLength);
    return start == std::string::npos ? std::string() : line.substr(start);
}

// Reads the header lines of a message (up to the first empty line), unfolding
// continuation lines, and keeps the four the list shows.
MailSummary Summarise(const fs::path& file) {
    MailSummary summary{file.filename().string(), fs::last_write_time(file), {}, {}, {}, {}};
    std::ifstream in(file);
    std::string line;
    std::string* last = nullptr;
    const std::pair<std::string_view, std::string MailSummary::*> wanted[] = {
        {"From:", &MailSummary::from}, {"To:", &MailSummary::to},
        {"Subject:", &MailSummary::subject}, {"Date:", &MailSummary::date}};
    while (std::getline(in, line)) {
        // getline removes only the line feed; with the carriage return left on, the empty line
        // that ends the headers would not be recognised.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) break;
        if ((line[0] == ' ' || line[0] == '\t') && last != nullptr) {
            // A fold becomes one space: "Subject: a" followed by a tab and "b" gives "a b".
            last->append(" ").append(ValueAfter(line, 0));
            continue;
        }
        // Forgetting the last header keeps the continuation lines of an unlisted one from being
        // added to a listed one. If a listed header occurs twice, the later value replaces the
        // earlier.
        last = nullptr;
        for (const auto& [prefix, member] : wanted) {
            if (EqualsIgnoringCase(std::string_view(line).substr(0, prefix.size()), prefix)) {
                last = &(summary.*member);
                *last = ValueAfter(line, prefix.size());
            }
        }
    }
    return summary;
}

}  // namespace

std::string MailIndexHtml(const fs::path& folder) {
    std::vector<MailSummary> messages;
    std::error_code error;
    // With the error argument, a folder that cannot be opened gives an empty range and so the "No
    // mail yet" page.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && IsMailFileName(name))
            messages.push_back(Summarise(entry.path()));
    }
    // Sorts by the file's write time, so the Date column, which shows the message's own header,
    // may look out of order.
    std::sort(messages.begin(), messages.end(),
              [](const MailSummary& a, const MailSummary& b) { return a.time > b.time; });
    std::ostringstream html;
    html << "<p>Messages the local SMTP sink received, newest first.</p>";
    if (messages.empty()) {
        html << "<p class=\"note\">No mail yet.</p>";
    } else {
        html << "<table><tr><th>Date</th><th>From</th><th>To</th><th>Subject</th></tr>";
        for (const MailSummary& m : messages) {
            html << "<tr><td>" << EscapeHtml(m.date) << "</td><td>" << EscapeHtml(m.from)
                 << "</td><td>" << EscapeHtml(m.to) << "</td><td><a href=\"/_mail/"
                 << EscapeHtml(m.file) << "\">"
                 << EscapeHtml(m.subject.empty() ? "(no subject)" : m.subject) << "</a></td></tr>";
        }
        html << "</table>";
    }
    return html.str();
}

std::optional<std::string> MailMessage(const fs::path& folder, std::string_view name) {
    if (!IsMailFileName(name)) return std::nullopt;
    std::ifstream in(folder / std::string(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file yields an empty string, which differs from the nullopt of a file that did not
    // open.
    text << in.rdbuf();
    return text.str();
}

}  // namespace devhost
