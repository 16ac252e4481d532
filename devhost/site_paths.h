// SitePaths: the folders the host works in and the rules that keep every path inside
// them. The site root holds the pages; the state folder holds the stores, the log, the
// module's data folders and received mail; the module folder is where the module file is.
//
// A URL path or a page location resolves to a path under the site root or to nothing:
// ".." segments that climb out, absolute file-system paths and symbolic links that lead
// outside are all refused.
//
// Thread rules: immutable after construction; DataFolder creates folders, which is safe
// to race (creating an existing folder is not an error).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace devhost {

class SitePaths {
public:
    // REQUIRES: root and state exist; both are made canonical here.
    SitePaths(const std::filesystem::path& root, const std::filesystem::path& state,
              const std::filesystem::path& moduleFolder);

    const std::filesystem::path& Root() const { return root_; }
    const std::filesystem::path& State() const { return state_; }
    const std::filesystem::path& ModuleFolder() const { return moduleFolder_; }

    // The file or folder a decoded URL path names ("/shop/index.html"), under the root.
    std::optional<std::filesystem::path> ResolveUrlPath(std::string_view urlPath) const;

    // A location written in a page: "/x" from the site root, anything else from the page's
    // folder. Refused when it leaves the root.
    std::optional<std::filesystem::path> ResolvePageLocation(
        std::string_view location, const std::filesystem::path& pageFolder) const;

    // state/data/NAME, made when missing. NAME is letters, digits, '_' and '-' only.
    std::optional<std::filesystem::path> DataFolder(std::string_view name) const;

    // The folder for received mail (state/mail), made when missing.
    std::filesystem::path MailFolder() const;

    // True when path lies under the root once symbolic links are resolved.
    bool InsideRoot(const std::filesystem::path& path) const;

private:
    std::filesystem::path root_;
    std::filesystem::path state_;
    std::filesystem::path moduleFolder_;
};

// The path with a trailing separator, as the module expects of a folder it appends to.
std::string FolderText(const std::filesystem::path& folder);

}  // namespace devhost
