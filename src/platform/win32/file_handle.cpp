// File streams over Windows file handles, with the system's own sharing modes: kReaders
// lets others open the file for reading, kNone lets nobody in. A file to be emptied is
// emptied by CREATE_ALWAYS only once the open has passed the sharing check, so a refused
// open never cuts a file another opener is using. A file opened inside a folder is
// checked by the final path of its open handle, so the file checked is the file opened.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <string>

#include "platform/file_handle.h"
#include "platform/win32/owner_only_security.h"
#include "platform/win32/wide_text.h"

namespace kri::platform {
namespace {

HANDLE Native(FileHandle file) { return reinterpret_cast<HANDLE>(file.value); }

DWORD AccessRights(FileAccess access) {
    switch (access) {
        case FileAccess::kRead: return GENERIC_READ;
        case FileAccess::kWrite: return GENERIC_WRITE;
        case FileAccess::kReadWrite: return GENERIC_READ | GENERIC_WRITE;
    }
    return GENERIC_READ;
}

DWORD Disposition(FileCreation creation) {
    switch (creation) {
        case FileCreation::kOpenExisting: return OPEN_EXISTING;
        case FileCreation::kCreateNew: return CREATE_NEW;
        case FileCreation::kCreateAlways: return CREATE_ALWAYS;
        case FileCreation::kOpenAlways: return OPEN_ALWAYS;
    }
    return OPEN_EXISTING;
}

DWORD ShareMode(FileSharing sharing) {
    return sharing == FileSharing::kReaders ? FILE_SHARE_READ : 0;
}

// The largest count one ReadFile or WriteFile moves.
DWORD Chunk(std::size_t count) {
    constexpr std::size_t kLargest = 1u << 30;
    return static_cast<DWORD>(std::min(count, kLargest));
}

OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

// Repeats transfer(bytes done so far, moved) until count bytes moved, a call moved none
// (the end of the file, a full disk) or failed. Returns the bytes moved, or -1 when a
// failure moved none.
template <typename Transfer>
std::ptrdiff_t Repeat(std::size_t count, Transfer transfer) {
    std::size_t done = 0;
    while (done < count) {
        DWORD moved = 0;
        if (!transfer(done, moved)) {
            return done == 0 ? -1 : static_cast<std::ptrdiff_t>(done);
        }
        if (moved == 0) {
            break;
        }
        done += moved;
    }
    return static_cast<std::ptrdiff_t>(done);
}

// The path of the item open as item with every link and junction resolved, as the
// system names it (\\?\C:\...); false when the system cannot tell it.
bool FinalPath(HANDLE item, std::wstring& path) {
    // Inside the module a refused allocation raises the module's own memory exception:
    // whatever it raises is caught.
    try {
        path.resize(MAX_PATH);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const DWORD room = static_cast<DWORD>(path.size());
            const DWORD length = GetFinalPathNameByHandleW(item, path.data(), room,
                                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
            if (length == 0) {
                return false;
            }
            if (length < room) {
                path.resize(length);
                return true;
            }
            path.resize(length);  // the room asked for, its NUL included
        }
    } catch (...) {
    }
    return false;
}

// The final path of the folder at folder.
bool FinalFolderPath(PathView folder, std::wstring& path) {
    std::wstring wide;
    if (!ToWide(folder, wide)) {
        return false;
    }
    // FILE_FLAG_BACKUP_SEMANTICS lets the handle name a folder; no access is asked.
    HANDLE item =
        CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (item == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool found = FinalPath(item, path);
    CloseHandle(item);
    return found;
}

// Whether the final path item lies below the final path folder. Letter case does not
// tell two names apart on Windows.
bool IsBelow(const std::wstring& item, const std::wstring& folder) {
    if (folder.empty() || item.size() <= folder.size() || folder.size() > INT_MAX) {
        return false;
    }
    const int length = static_cast<int>(folder.size());
    if (CompareStringOrdinal(item.data(), length, folder.data(), length, TRUE) != CSTR_EQUAL) {
        return false;
    }
    // A drive's root keeps its separator.
    return folder.back() == L'\\' || item[folder.size()] == L'\\';
}

}  // namespace

FileHandle OpenFile(PathView path, FileAccess access, FileCreation creation,
                    FileSharing sharing, FilePermissions permissions) {
    std::wstring wide;
    if (!ToWide(path, wide)) {
        return FileHandle{};
    }
    OwnerOnlySecurity ownerOnly;
    SECURITY_ATTRIBUTES* security = nullptr;
    if (permissions == FilePermissions::kOwnerOnly) {
        security = ownerOnly.Attributes();
        if (security == nullptr) {
            return FileHandle{};
        }
    }
    HANDLE file = CreateFileW(wide.c_str(), AccessRights(access), ShareMode(sharing), security,
                              Disposition(creation), FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return FileHandle{};
    }
    // A device (NUL, CON, a pipe) opens like a file; only a file on disk is one.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return FileHandle{};
    }
    return FileHandle{reinterpret_cast<std::intptr_t>(file)};
}

FileHandle OpenFileInside(PathView folder, PathView path, FileSharing sharing) {
    std::wstring finalFolder;
    if (!FinalFolderPath(folder, finalFolder)) {
        return FileHandle{};
    }
    FileHandle file = OpenFile(path, FileAccess::kRead, FileCreation::kOpenExisting, sharing);
    std::wstring finalFile;
    if (file.IsValid() &&
        !(FinalPath(Native(file), finalFile) && IsBelow(finalFile, finalFolder))) {
        Close(file);
    }
    return file;
}

std::ptrdiff_t ReadAt(FileHandle file, std::uint64_t offset, void* buffer, std::size_t count) {
    auto* bytes = static_cast<char*>(buffer);
    return Repeat(count, [&](std::size_t done, DWORD& moved) {
        OVERLAPPED position = At(offset + done);
        if (ReadFile(Native(file), bytes + done, Chunk(count - done), &moved, &position)) {
            return true;
        }
        // A positioned read that starts at or past the end fails with this instead of
        // reading nothing.
        return GetLastError() == ERROR_HANDLE_EOF;
    });
}

std::ptrdiff_t WriteAt(FileHandle file, std::uint64_t offset, const void* bytes,
                       std::size_t count) {
    const auto* from = static_cast<const char*>(bytes);
    return Repeat(count, [&](std::size_t done, DWORD& moved) {
        OVERLAPPED position = At(offset + done);
        return WriteFile(Native(file), from + done, Chunk(count - done), &moved, &position) != 0;
    });
}

bool FileSize(FileHandle file, std::uint64_t& size) {
    LARGE_INTEGER found;
    if (!GetFileSizeEx(Native(file), &found)) {
        return false;
    }
    size = static_cast<std::uint64_t>(found.QuadPart);
    return true;
}

bool FlushFile(FileHandle file) { return file.IsValid() && FlushFileBuffers(Native(file)); }

bool SetFileEnd(FileHandle file, std::uint64_t size) {
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(Native(file), end, nullptr, FILE_BEGIN) &&
           SetEndOfFile(Native(file));
}

void Close(FileHandle& file) {
    if (file.IsValid()) {
        CloseHandle(Native(file));
        file = FileHandle{};
    }
}

}  // namespace kri::platform
