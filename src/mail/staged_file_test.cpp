#include "mail/staged_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mail/mail_test_folder.h"

namespace kri {
namespace {

using testing::TemporaryFolder;

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Content(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(StagedFile, TakesItsNameWholeOrNotAtAll) {
    TemporaryFolder folder;
    const KRIString path = folder.Text().c_str();
    std::ofstream(folder.Path() / "taken") << "first";
    StagedFile staged;
    ASSERT_TRUE(staged.Write(path, "second"));
    ASSERT_EQ(Names(folder.Path()).size(), 2u) << "the temporary waits beside the file";
    EXPECT_TRUE(IsStagedTemporary(Names(folder.Path())[0].c_str()));
    EXPECT_FALSE(staged.MoveTo("taken")) << "a name is never replaced";
    EXPECT_EQ(Content(folder.Path() / "taken"), "first");
    EXPECT_TRUE(staged.MoveTo("free"));
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"free", "taken"}));
    EXPECT_EQ(Content(folder.Path() / "free"), "second");
#if !defined(_WIN32)  // Windows has no mode bits; the platform tests check its access list
    EXPECT_EQ(std::filesystem::status(folder.Path() / "free").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
}

TEST(StagedFile, ATemporaryNeverMovedIsRemoved) {
    TemporaryFolder folder;
    {
        StagedFile staged;
        ASSERT_TRUE(staged.Write(folder.Text().c_str(), "lost"));
    }
    EXPECT_TRUE(Names(folder.Path()).empty());
    StagedFile nowhere;
    EXPECT_FALSE(nowhere.Write("", "x")) << "an empty folder names no place";
    EXPECT_FALSE(nowhere.MoveTo("x")) << "nothing written";
}

TEST(StagedFile, TemporaryNames) {
    struct Case {
        const char* name;
        bool temporary;
    };
    const Case cases[] = {
        {".0123456789abcdef.tmp", true},  {".0123456789ABCDEF.tmp", true},
        {".0123456789abcde.tmp", false},  {".0123456789abcdefg.tmp", false},
        {"0123456789abcdef.tmp", false},  {".0123456789abcdef.out", false},
        {".0123456789abcdeg.tmp", false}, {"msg1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsStagedTemporary(c.name), c.temporary) << c.name;
}

}  // namespace
}  // namespace kri
