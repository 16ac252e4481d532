// The loader over dlopen; the export list comes from the file's dynamic symbol table.
#include "support/module_library.h"

#include <dlfcn.h>

#include "support/posix/elf_symbols.h"

namespace kri::test::library {

void* Open(const std::string& path, std::string& error) {
    // RTLD_NODELETE: the module stays mapped until the process ends.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library == nullptr) error = dlerror();
    return library;
}

void* OpenUnpinned(const std::string& path, std::string& error) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) error = dlerror();
    return library;
}

bool IsLoaded(const std::string& path) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (library == nullptr) return false;
    dlclose(library);
    return true;
}

void* Find(void* library, const char* name) { return dlsym(library, name); }

void Close(void* library) { dlclose(library); }

std::vector<std::string> ExportedNames(void*, const std::string& path) {
    return DefinedDynamicSymbols(path);
}

}  // namespace kri::test::library
