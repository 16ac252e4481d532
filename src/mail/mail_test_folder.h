// A fresh folder under the system's temporary folder for one mail test, removed with
// everything in it when the test ends.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace kri::testing {

class TemporaryFolder {
 public:
    TemporaryFolder() {
        std::random_device entropy;
        path_ =
            std::filesystem::temp_directory_path() / ("quillet-mail-" + std::to_string(entropy()));
        std::filesystem::create_directories(path_);
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string Text() const { return path_.string(); }

 private:
    std::filesystem::path path_;
};

}  // namespace kri::testing
