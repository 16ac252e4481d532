// The content type a static file is served with, chosen by its extension.
//
// Thread rules: pure function.
#pragma once

#include <filesystem>
#include <string>

namespace devhost {

// "application/octet-stream" for an extension it does not know.
std::string ContentTypeFor(const std::filesystem::path& file);

// True for a page the host parses for tags (".html", any case).
bool IsPage(const std::filesystem::path& file);

}  // namespace devhost
