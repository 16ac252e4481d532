/*
 * Gives a test file access by plain names inside its temporary folder, and reports a test failure
 * if that folder could not be made.
 */
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace kri::test {

ScratchFolder::ScratchFolder() {
    if (!folder_.IsMade()) ADD_FAILURE() << "scratch folder: none could be made";
}

void ScratchFolder::Write(const std::string& name, const std::string& content) const {
    // The temporary stream closes at the end of this statement, so the content can be read back on
    // return.
    std::ofstream(PathOf(name), std::ios::binary) << content;
}

bool ScratchFolder::Has(const std::string& name) const {
    return std::filesystem::exists(PathOf(name));
}

std::vector<std::string> ScratchFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Path()))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kri::test
