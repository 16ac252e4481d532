/*
 * Checks the reader on real files in test folders: who may open a file at the same time, which
 * paths are refused, how much a read returns, and how links and permissions count. One reader is
 * often reused for several opens, which relies on each open closing the file held before.
 */
#include "files/file_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/file_calls.h"
#include "files/files_test_support.h"
#include "platform/test_links.h"

namespace kri {
namespace {

using files::FileReader;
using platform::TestFolder;
using testing::PathIn;
using testing::StdString;
using testing::Text;

TEST(FileReaderTest, ExclusiveOpensShutOutEveryOther) {
    TestFolder folder;
    const KRIString path = Text(folder.Write("entry", "text"));
    FileReader claim, other;
    ASSERT_TRUE(claim.OpenExclusive(path));
    EXPECT_FALSE(other.OpenExclusive(path));
    EXPECT_FALSE(other.OpenShared(path));
    claim.Close();
    EXPECT_TRUE(other.OpenShared(path));
    FileReader reader;
    EXPECT_TRUE(reader.OpenShared(path)) << "readers share";
    // Exclusion works both ways: other and reader still hold the file shared, so the claim is
    // refused.
    EXPECT_FALSE(claim.OpenExclusive(path));
}

TEST(FileReaderTest, OpensOnlyExistingFiles) {
    TestFolder folder;
    FileReader reader;
    EXPECT_FALSE(reader.OpenShared(PathIn(folder, "missing")));
    // The folder exists but is not a regular file.
    EXPECT_FALSE(reader.OpenExclusive(Text(folder.Path())));
    // The path is an existing file's name followed by a NUL. Cut at the NUL it would name that
    // file, so the open must fail instead.
    EXPECT_FALSE(reader.OpenShared(Text(folder.Write("f", "x")) + KRIString("\0", 1)));
    EXPECT_FALSE(reader.IsOpen());
    std::uint64_t size = 0;
    KRIString content;
    char byte;
    EXPECT_FALSE(reader.Size(size));
    EXPECT_EQ(reader.ReadAt(0, &byte, 1), -1);
    EXPECT_FALSE(reader.ReadAll(content, 100));
}

TEST(FileReaderTest, ReadsAtOffsetsAndWhole) {
    TestFolder folder;
    FileReader reader;
    ASSERT_TRUE(reader.OpenShared(Text(folder.Write("f", "0123456789"))));
    std::uint64_t size = 0;
    ASSERT_TRUE(reader.Size(size));
    EXPECT_EQ(size, 10u);
    char buffer[8];
    // Offset 7 of 10 bytes leaves 3 to read, although the buffer has room for 8.
    EXPECT_EQ(reader.ReadAt(7, buffer, sizeof buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
    KRIString content("before");
    // A size equal to the limit is refused before content is touched, so the old text must
    // survive.
    EXPECT_FALSE(reader.ReadAll(content, 10));
    EXPECT_EQ(StdString(content), "before");
    EXPECT_TRUE(reader.ReadAll(content, 11));
    EXPECT_EQ(StdString(content), "0123456789");
}

TEST(FileReaderTest, OpenInsideFollowsLinks) {
    TestFolder module, elsewhere;
    const KRIString inside = Text(module.Write("page.txt", "page"));
    elsewhere.Write("outside.txt", "outside");
    FileReader reader;
    EXPECT_TRUE(reader.OpenInside(Text(module.Path()), inside));
    EXPECT_FALSE(reader.OpenInside(Text(module.Path()), Text(elsewhere.Path("outside.txt"))));
    // Making a link can fail on some systems. The skip comes after the checks that need no link,
    // so those still count.
    if (!platform::MakeLink(module.Path("link.txt"), elsewhere.Path("outside.txt"), false))
        GTEST_SKIP() << "no symbolic links here";
    // The link's own path lies inside the module folder and only its target is outside, so
    // comparing path texts would accept it.
    EXPECT_FALSE(reader.OpenInside(Text(module.Path()), PathIn(module, "link.txt")));
    EXPECT_FALSE(reader.IsOpen());
}

#if !defined(_WIN32)  // Windows has no mode bits; the platform tests check its access lists
TEST(FileReaderTest, PrivateOnlyWhenNobodyElseMayRead) {
    TestFolder folder;
    ASSERT_TRUE(files::CreatePrivateFile(PathIn(folder, "secret"), "s", 1));
    const std::string shared = folder.Write("shared", "s");
    // Read permission for the group is enough to make the file not private, even with the owner
    // unchanged.
    std::filesystem::permissions(shared, std::filesystem::perms::group_read,
                                 std::filesystem::perm_options::add);
    FileReader reader;
    ASSERT_TRUE(reader.OpenShared(PathIn(folder, "secret")));
    EXPECT_TRUE(reader.IsPrivate());
    ASSERT_TRUE(reader.OpenShared(Text(shared)));
    EXPECT_FALSE(reader.IsPrivate());
}
#endif

}  // namespace
}  // namespace kri
