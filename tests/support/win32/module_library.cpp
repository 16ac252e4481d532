// The loader over LoadLibraryW. The export list is read from the loaded image itself,
// whose export directory the system has mapped at the addresses its header gives.
#include "support/module_library.h"

#include <windows.h>

#include <algorithm>

#include "support/win32/wide_text.h"

namespace kri::test::library {
namespace {

HMODULE Module(void* library) { return static_cast<HMODULE>(library); }

std::string SystemMessage(DWORD error) {
    char text[512] = {};
    // System messages may hold placeholders such as %1, and no arguments are passed for them,
    // hence the flag to leave them alone. If the call fails, the zeroed buffer leaves just the
    // number in the result.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   text, sizeof text, nullptr);
    return "error " + std::to_string(error) + " " + text;
}

// The image's export directory, or null when it has none.
const IMAGE_EXPORT_DIRECTORY* ExportDirectory(const unsigned char* image) {
    // The module handle is the address the image is mapped at. The DOS header gives the offset of
    // the NT headers, and the directory's address is again relative to the image's start.
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& exports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (exports.VirtualAddress == 0 || exports.Size == 0) return nullptr;
    return reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(image + exports.VirtualAddress);
}

}  // namespace

void* Open(const std::string& path, std::string& error) {
    HMODULE module = LoadLibraryW(Wide(path).c_str());
    if (module == nullptr) {
        error = SystemMessage(GetLastError());
        return nullptr;
    }
    // Pinned: the module stays loaded until the process ends.
    HMODULE pinned = nullptr;
    // With the from-address flag the second argument is an address inside the module, not a name.
    // After pinning, Close no longer unloads the module.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<LPCWSTR>(module), &pinned);
    return module;
}

// Takes one reference, which Close gives back, so the module can really leave the process.
void* OpenUnpinned(const std::string& path, std::string& error) {
    HMODULE module = LoadLibraryW(Wide(path).c_str());
    if (module == nullptr) error = SystemMessage(GetLastError());
    return module;
}

// The lookup adds no reference, so asking does not itself keep the module loaded.
bool IsLoaded(const std::string& path) { return GetModuleHandleW(Wide(path).c_str()) != nullptr; }

void* Find(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(Module(library), name));
}

void Close(void* library) { FreeLibrary(Module(library)); }

std::vector<std::string> ExportedNames(void* library, const std::string&) {
    const auto* image = reinterpret_cast<const unsigned char*>(library);
    std::vector<std::string> names;
    if (const IMAGE_EXPORT_DIRECTORY* exports = ExportDirectory(image)) {
        // A table of 32-bit offsets from the image's start, one for each named export; functions
        // exported by ordinal alone do not appear in it.
        const auto* nameAddresses = reinterpret_cast<const DWORD*>(image + exports->AddressOfNames);
        for (DWORD i = 0; i < exports->NumberOfNames; ++i)
            names.emplace_back(reinterpret_cast<const char*>(image + nameAddresses[i]));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kri::test::library
