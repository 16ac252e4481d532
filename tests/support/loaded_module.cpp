#include "support/loaded_module.h"

#include <dlfcn.h>

#include <cstdlib>
#include <stdexcept>

#include "support/elf_symbols.h"

namespace kri::test {
namespace {

std::string ModulePath(const char* path) {
    if (path != nullptr) return path;
    const char* fromEnvironment = std::getenv("QUILLET_MODULE");
    if (fromEnvironment == nullptr || *fromEnvironment == '\0')
        throw std::runtime_error("QUILLET_MODULE is not set: no module to load");
    return fromEnvironment;
}

}  // namespace

LoadedModule::LoadedModule(const char* path) : path_(ModulePath(path)) {
    // The module stays mapped until the process ends: its statically linked C++ runtime
    // keeps heap blocks that only its own data segment points to, and a mail thread may
    // still be running its code.
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle_ == nullptr)
        throw std::runtime_error("cannot load module: " + std::string(dlerror()));
    entry_ = reinterpret_cast<KRIEntryPoint>(dlsym(handle_, "ProcessKRIRequest"));
    if (entry_ == nullptr) {
        dlclose(handle_);
        throw std::runtime_error(path_ + " does not export ProcessKRIRequest");
    }
}

LoadedModule::~LoadedModule() { dlclose(handle_); }

std::vector<std::string> LoadedModule::ExportedSymbols() const {
    return DefinedDynamicSymbols(path_);
}

}  // namespace kri::test
