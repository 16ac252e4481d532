// LoadedModule: the module file opened with dlopen and its one entry, ProcessKRIRequest.
// Call builds a request block for one event around a CallContext and hands it over.
//
// Thread rules: Call may run on many threads at once (the module is built for that);
// loading and unloading happen once, before and after serving.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "call_context.h"
#include "host/request.h"

namespace devhost {

class LoadedModule {
public:
    // The module at path, or nullptr with a reason in error.
    static std::unique_ptr<LoadedModule> Load(const std::string& path, std::string& error);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    std::uint32_t Call(std::uint32_t selector, CallContext& context) const;

private:
    LoadedModule(void* library, KRIEntryPoint entry) : library_(library), entry_(entry) {}

    void* library_;
    KRIEntryPoint entry_;
};

}  // namespace devhost
