#include "loaded_module.h"

#include <dlfcn.h>

#include "host_callbacks.h"

namespace devhost {

std::unique_ptr<LoadedModule> LoadedModule::Load(const std::string& path, std::string& error) {
    // RTLD_LOCAL keeps the module's symbols out of the host's namespace, as a server would;
    // RTLD_NODELETE keeps its code mapped after unloading, for a mail thread still ending.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "dlopen failed";
        return nullptr;
    }
    void* symbol = dlsym(library, "ProcessKRIRequest");
    if (symbol == nullptr) {
        error = path + " has no ProcessKRIRequest";
        dlclose(library);
        return nullptr;
    }
    return std::unique_ptr<LoadedModule>(
        new LoadedModule(library, reinterpret_cast<KRIEntryPoint>(symbol)));
}

LoadedModule::~LoadedModule() { dlclose(library_); }

std::uint32_t LoadedModule::Call(std::uint32_t selector, CallContext& context) const {
    KRIRequest request{};
    request.context = reinterpret_cast<KRIWord>(&context);
    request.selector = selector;
    request.serverCallback = HostServerCallback;
    request.databaseCallback = HostDatabaseCallback;
    request.allocate = HostAllocate;
    request.release = HostRelease;
    return entry_(&request);
}

}  // namespace devhost
