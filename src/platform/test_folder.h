// TestFolder: a fresh, empty folder under the system's temporary folder for one test,
// removed with everything in it when the test ends. For tests only.
//
// Thread rules: owned by the test that made it.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/path.h"

namespace kri::platform {

class TestFolder {
 public:
    TestFolder() {
        std::random_device random;
        std::error_code error;
        const auto base = std::filesystem::temp_directory_path(error);
        for (int attempt = 0; attempt < 100 && path_.empty() && !error; ++attempt) {
            auto candidate = base / ("quillet-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate, error)) path_ = candidate.string();
        }
    }
    ~TestFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    bool IsMade() const { return !path_.empty(); }

    // The folder's own path, without a trailing separator ("" when it was not made).
    const std::string& Path() const { return path_; }

    // The path of name inside the folder.
    std::string Path(const std::string& name) const { return path_ + kPathSeparator + name; }

    // Makes or replaces the file name with text; returns its path.
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }

    // The whole content of the file name ("" when it cannot be read).
    std::string Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

 private:
    std::string path_;
};

}  // namespace kri::platform
