// ScratchFolder: a folder of its own for one test, made under the system's temporary
// folder and removed with its content when the test ends. Tests keep the module's data
// folder ("QV") in it.
//
// Thread rules: owned by the test that made it.
#pragma once

#include <string>
#include <vector>

#include "platform/test_folder.h"

namespace kri::test {

class ScratchFolder {
 public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder's path, without a trailing separator.
    const std::string& Path() const { return folder_.Path(); }
    std::string PathOf(const std::string& name) const { return folder_.Path(name); }

    void Write(const std::string& name, const std::string& content) const;
    bool Has(const std::string& name) const;
    // The names of the entries, sorted.
    std::vector<std::string> Names() const;

 private:
    platform::TestFolder folder_;
};

}  // namespace kri::test
