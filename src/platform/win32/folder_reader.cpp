// Folder listing over FindFirstFileW / FindNextFileW. The first entry comes with the
// search's start, so the reader keeps it until the first Next.
#include <windows.h>

#include <cwchar>
#include <new>
#include <string>

#include "platform/file_system.h"
#include "platform/win32/wide_text.h"

namespace kri::platform {
namespace {

struct Search {
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW found{};
    bool holdsUnread = true;  // found is the first entry, not yet reported
    char name[3 * MAX_PATH + 1] = {};  // found's name in UTF-8: three bytes a unit at most
};

Search* Of(void* handle) { return static_cast<Search*>(handle); }

bool IsDotOrDotDot(const wchar_t* name) {
    return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0;
}

// The search pattern for every entry of the folder at path: path\*.
bool Pattern(PathView path, std::wstring& pattern) {
    if (!ToWide(path, pattern)) {
        return false;
    }
    // Whatever a refused allocation raises, the module's own memory exception included.
    try {
        if (pattern.back() != L'\\' && pattern.back() != L'/') {
            pattern += L'\\';
        }
        pattern += L'*';
    } catch (...) {
        return false;
    }
    return true;
}

// Moves search to its next entry, the held first one included.
bool Advance(Search& search) {
    if (search.holdsUnread) {
        search.holdsUnread = false;
        return true;
    }
    return FindNextFileW(search.find, &search.found) != 0;
}

}  // namespace

FolderReader::FolderReader(PathView path) {
    std::wstring pattern;
    if (!Pattern(path, pattern)) {
        return;
    }
    auto* search = new (std::nothrow) Search;
    if (search == nullptr) {
        return;
    }
    search->find = FindFirstFileW(pattern.c_str(), &search->found);
    if (search->find == INVALID_HANDLE_VALUE) {
        delete search;
        return;
    }
    handle_ = search;
}

FolderReader::~FolderReader() {
    if (handle_ != nullptr) {
        FindClose(Of(handle_)->find);
        delete Of(handle_);
    }
}

bool FolderReader::Next(FolderEntry& entry) {
    if (handle_ == nullptr) {
        return false;
    }
    Search& search = *Of(handle_);
    while (Advance(search)) {
        // A name with an unpaired surrogate has no UTF-8 form, so no path of the
        // module's could name it.
        if (IsDotOrDotDot(search.found.cFileName) ||
            !ToUtf8(search.found.cFileName, search.name, sizeof search.name)) {
            continue;
        }
        entry.name = search.name;
        entry.isFolder = (search.found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return true;
    }
    return false;
}

}  // namespace kri::platform
