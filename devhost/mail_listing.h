// The received-mail pages at /_mail/: a list of the messages the local SMTP sink stored
// as .eml files in the state folder (newest first, with sender, recipients, subject and
// date), and each message as plain text.
//
// Thread rules: pure over the folder's contents; safe from any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace devhost {

// The body of the list page.
std::string MailIndexHtml(const std::filesystem::path& folder);

// The stored message called name; nothing unless name is a plain ".eml" file name.
std::optional<std::string> MailMessage(const std::filesystem::path& folder, std::string_view name);

}  // namespace devhost
