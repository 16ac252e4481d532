#include "support/loaded_module.h"

#include <cstdlib>
#include <stdexcept>

#include "support/module_library.h"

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
    // The module stays loaded until the process ends: its statically linked C++ runtime
    // keeps heap blocks that only its own data segment points to, and a mail thread may
    // still be running its code.
    std::string error;
    handle_ = library::Open(path_, error);
    if (handle_ == nullptr) throw std::runtime_error("cannot load module: " + error);
    entry_ = reinterpret_cast<KRIEntryPoint>(library::Find(handle_, "ProcessKRIRequest"));
    if (entry_ == nullptr) {
        library::Close(handle_);
        throw std::runtime_error(path_ + " does not export ProcessKRIRequest");
    }
}

LoadedModule::~LoadedModule() { library::Close(handle_); }

std::vector<std::string> LoadedModule::ExportedSymbols() const {
    return library::ExportedNames(handle_, path_);
}

}  // namespace kri::test
