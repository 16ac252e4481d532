#include "site_paths.h"

#include <algorithm>
#include <system_error>

namespace devhost {

namespace fs = std::filesystem;

namespace {

// True when the components of base begin path.
bool StartsWith(const fs::path& path, const fs::path& base) {
    return std::mismatch(base.begin(), base.end(), path.begin(), path.end()).first == base.end();
}

// Joins a relative location to a folder without letting ".." climb above the folder's
// own top; returns nothing when it would.
std::optional<fs::path> JoinInside(const fs::path& top, const fs::path& folder,
                                   std::string_view relative) {
    fs::path joined = (folder / fs::path(relative)).lexically_normal();
    if (!StartsWith(joined, top)) return std::nullopt;
    return joined;
}

}  // namespace

SitePaths::SitePaths(const fs::path& root, const fs::path& state, const fs::path& moduleFolder)
    : root_(fs::weakly_canonical(root)), state_(fs::weakly_canonical(state)),
      moduleFolder_(fs::weakly_canonical(moduleFolder)) {}

bool SitePaths::InsideRoot(const fs::path& path) const {
    std::error_code error;
    fs::path real = fs::weakly_canonical(path, error);
    return !error && StartsWith(real, root_);
}

std::optional<fs::path> SitePaths::ResolveUrlPath(std::string_view urlPath) const {
    if (urlPath.empty() || urlPath.front() != '/' || urlPath.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<fs::path> joined = JoinInside(root_, root_, urlPath.substr(1));
    if (!joined || !InsideRoot(*joined)) return std::nullopt;
    return joined;
}

std::optional<fs::path> SitePaths::ResolvePageLocation(std::string_view location,
                                                       const fs::path& pageFolder) const {
    if (location.empty()) return std::nullopt;
    if (location.front() == '/') return ResolveUrlPath(location);
    if (!StartsWith(pageFolder.lexically_normal(), root_)) return std::nullopt;
    std::optional<fs::path> joined = JoinInside(root_, pageFolder, location);
    if (!joined || !InsideRoot(*joined)) return std::nullopt;
    return joined;
}

std::optional<fs::path> SitePaths::DataFolder(std::string_view name) const {
    if (name.empty() || name.size() > 64 || !std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '-';
        })) {
        return std::nullopt;
    }
    fs::path folder = state_ / "data" / std::string(name);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return std::nullopt;
    return folder;
}

fs::path SitePaths::MailFolder() const {
    fs::path folder = state_ / "mail";
    std::error_code error;
    fs::create_directories(folder, error);
    return folder;
}

std::string FolderText(const fs::path& folder) {
    std::string text = folder.string();
    if (text.empty() || text.back() != fs::path::preferred_separator)
        text += fs::path::preferred_separator;
    return text;
}

}  // namespace devhost
