// Helpers for the files tests: paths written with "/" in the tests become paths with the
// platform's separator, a test folder's paths become module texts, and a fixture lays out
// a small tree to examine.
//
// Thread rules: pure functions; a fixture belongs to its test. Used by *_test.cpp only.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/text_string.h"
#include "platform/path.h"
#include "platform/test_folder.h"

namespace kri::testing {

inline std::string Native(std::string path) {
    for (char& c : path) {
        if (c == '/') c = platform::kPathSeparator;
    }
    return path;
}

inline KRIString Text(const std::string& text) {
    return KRIString(text.data(), static_cast<std::uint32_t>(text.size()));
}

inline std::string StdString(const KRIString& text) {
    return std::string(text.CStr(), text.Length());
}

// The path of name in folder, as a module text; "/" in name is the platform separator.
inline KRIString PathIn(const platform::TestFolder& folder, const std::string& name) {
    return Text(folder.Path(Native(name)));
}

// A test folder holding the folders data and data/sub and the file data/note.txt, which
// holds "note".
class DataFolderTest : public ::testing::Test {
 protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.IsMade());
        std::filesystem::create_directories(folder_.Path(Native("data/sub")));
        folder_.Write(Native("data/note.txt"), "note");
    }
    // The path of name in the folder; "/" in name is the platform separator.
    KRIString In(const std::string& name) const { return PathIn(folder_, name); }

    platform::TestFolder folder_;
};

}  // namespace kri::testing
