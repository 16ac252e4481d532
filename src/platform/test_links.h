// MakeLink: makes a symbolic link for a test, with the call of the system it runs on
// (CreateSymbolicLinkW on Windows, where the C++ library cannot make one). For the
// platform tests only: on Windows it brings in the system's header.
//
// Thread rules: a plain function.
#pragma once

#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <filesystem>
#endif

namespace kri::platform {

// Makes link a symbolic link to target, a file or (toFolder) a folder. False when no
// link was made: the system refused, or (Wine) reported success and made nothing.
inline bool MakeLink(const std::string& link, const std::string& target, bool toFolder) {
#if defined(_WIN32)
    const std::wstring wideLink(link.begin(), link.end());
    const std::wstring wideTarget(target.begin(), target.end());
    return CreateSymbolicLinkW(wideLink.c_str(), wideTarget.c_str(),
                               toFolder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) != 0 &&
           GetFileAttributesW(wideLink.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    std::error_code error;
    if (toFolder) {
        std::filesystem::create_directory_symlink(target, link, error);
    } else {
        std::filesystem::create_symlink(target, link, error);
    }
    return !error;
#endif
}

}  // namespace kri::platform
