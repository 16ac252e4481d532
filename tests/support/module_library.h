// The system's loader, as LoadedModule uses it: open a shared library by path and keep
// it loaded until the process ends, find an export by name, list the exports. dlopen on
// POSIX, LoadLibraryW on Windows.
//
// Thread rules: every function may be called from any thread.
#pragma once

#include <string>
#include <vector>

namespace kri::test::library {

// Loads the library at path as a host loads a module (every reference bound now, none
// of its symbols offered to later loads) and pins it. Returns null, with the system's
// reason in error, when it cannot be loaded.
void* Open(const std::string& path, std::string& error);

// Loads the library as Open does but without pinning it, so that Close unloads it when
// this was the only load: for a test of unloading.
void* OpenUnpinned(const std::string& path, std::string& error);

// Whether the library at path is still loaded in this process.
bool IsLoaded(const std::string& path);

// The address of the export name, or null.
void* Find(void* library, const char* name);

// Drops this load's reference; a pinned library stays.
void Close(void* library);

// The names library (loaded from path) exports, sorted.
std::vector<std::string> ExportedNames(void* library, const std::string& path);

}  // namespace kri::test::library
