// LoadedModule: the built module, loaded the way a host loads it (dlopen with RTLD_NOW and
// RTLD_LOCAL, LoadLibraryW on Windows), for tests that drive it through ProcessKRIRequest.
// The module is never unloaded: loading the same path again in a process yields the same
// instance, with the state the module kept (its allocator pair from 'MIni').
//
// Thread rules: the object is immutable after construction; calls through it may come from
// any thread, as the module allows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/request.h"

namespace kri::test {

class LoadedModule {
 public:
    // Loads `path`, or the file named by the environment variable QUILLET_MODULE (which
    // CTest sets) when `path` is null. Throws std::runtime_error when there is no path,
    // the load fails or the module lacks ProcessKRIRequest.
    explicit LoadedModule(const char* path = nullptr);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    // Calls the module's ProcessKRIRequest with `request`.
    std::uint32_t operator()(KRIRequest& request) const { return entry_(&request); }

    const std::string& Path() const { return path_; }
    // The symbols the module exports, sorted.
    std::vector<std::string> ExportedSymbols() const;

 private:
    std::string path_;
    void* handle_ = nullptr;
    KRIEntryPoint entry_ = nullptr;
};

}  // namespace kri::test
