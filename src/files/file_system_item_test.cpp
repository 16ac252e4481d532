/*
 * Checks path items against a small tree that the fixture lays out for each test, so a test may
 * move, rename or delete parts of it without disturbing the others. Cases that differ only in
 * their path are kept in tables and run in one loop, and each expectation there prints the case's
 * name or input to show which row failed. Expected paths use the platform's separator.
 */
#include "files/file_system_item.h"

#include <gtest/gtest.h>

#include <string>

#include "files/file_specification.h"
#include "files/files_test_support.h"
#include "files/folder_specification.h"

namespace kri {
namespace {

using testing::Native;
using testing::StdString;
using testing::Text;

using FileSystemItemTest = testing::DataFolderTest;

TEST_F(FileSystemItemTest, Kinds) {
    struct Case {
        const char* name;
        KRIString path;
        bool exists, isFile, isFolder;
    };
    // Exists asks about the path as written, so "data/note.txt/" does not exist, while IsFile and
    // IsFolder drop the trailing separator first and still see the file. In the last case the
    // length 10 carries the NUL and the nine characters after it into the path. Cut at the NUL, it
    // would name the existing folder data and the answers would be wrong.
    const Case cases[] = {
        {"empty path", KRIString(), false, false, false},
        {"file", In("data/note.txt"), true, true, false},
        {"file with a trailing separator", In("data/note.txt/"), false, true, false},
        {"folder", In("data"), true, false, true},
        {"folder with a trailing separator", In("data/"), true, false, true},
        {"nothing", In("missing"), false, false, false},
        {"NUL inside names nothing", In("data") + KRIString("\0/note.txt", 10), false, false,
         false},
    };
    for (const Case& c : cases) {
        const KRIFileSystemItem item(c.path);
        EXPECT_EQ(item.Exists(), c.exists) << c.name;
        EXPECT_EQ(item.IsFile(), c.isFile) << c.name;
        EXPECT_EQ(item.IsFolder(), c.isFolder) << c.name;
    }
}

TEST_F(FileSystemItemTest, FullPathEndsAFolderWithASeparator) {
    EXPECT_EQ(StdString(KRIFileSystemItem(In("data")).FullPath()), folder_.Path(Native("data/")));
    EXPECT_EQ(StdString(KRIFileSystemItem(In("data/")).FullPath()), folder_.Path(Native("data/")));
    EXPECT_EQ(StdString(KRIFileSystemItem(In("data/note.txt")).FullPath()),
              folder_.Path(Native("data/note.txt")));
    // Nothing on disk tells whether a missing path is meant as a folder, so it comes back without
    // a separator.
    EXPECT_EQ(StdString(KRIFileSystemItem(In("missing")).FullPath()), folder_.Path("missing"));
}

TEST_F(FileSystemItemTest, JoinPutsOneSeparatorBetween) {
    struct Case {
        const char* name;
        KRIString folder;
        std::string item;
        KRIString expected;
    };
    // The folder "later" is missing, so joining must not depend on the folder being there. An
    // empty folder adds no separator, which keeps "x.txt" relative instead of turning it into a
    // path from the root.
    const Case cases[] = {
        {"plain name", In("data"), "x.txt", In("data/x.txt")},
        {"name with a leading separator", In("data"), Native("/x.txt"), In("data/x.txt")},
        {"folder with a trailing separator", In("data/"), Native("/x.txt"), In("data/x.txt")},
        {"folder that does not exist yet", In("later"), "x.txt", In("later/x.txt")},
        {"empty folder", KRIString(), "x.txt", "x.txt"},
    };
    for (const Case& c : cases) {
        const KRIFileSystemItem joined(KRIFolderSpecification(c.folder), Text(c.item));
        EXPECT_EQ(StdString(joined.Path()), StdString(c.expected)) << c.name;
    }
}

TEST_F(FileSystemItemTest, SpecificationsRefuseTheOtherKind) {
    EXPECT_THROW(KRIFileSpecification(In("data")), KRIFileSystemItem::IsNotAFile);
    EXPECT_THROW(KRIFolderSpecification(In("data/note.txt")), KRIFileSystemItem::IsNotAFolder);
    // AsFile goes through the same checking constructor, so it raises the same exception.
    EXPECT_THROW(KRIFileSystemItem(In("data")).AsFile(), KRIFileSystemItem::IsNotAFile);
    EXPECT_NO_THROW(KRIFileSpecification(In("missing")));
    EXPECT_NO_THROW(KRIFolderSpecification(In("missing")));
    EXPECT_EQ(StdString(KRIFileSystemItem(In("data")).AsFolder().Path()), StdString(In("data")));
}

TEST_F(FileSystemItemTest, ParentLevels) {
    struct Case {
        std::string path;
        std::uint32_t levels;
        std::string parent;
    };
    // These are pure text cases and the paths need not exist. Three levels up from "/a/b/c" the
    // search reaches the separator at position 0 and gives "/", and a fourth level finds no more
    // and gives the empty path. "/a/b/" loses its trailing separator first, so its parent is "/a"
    // and not "/a/b", while "/" keeps its only character and is its own parent.
    const Case cases[] = {
        {"/a/b/c", 1, "/a/b"}, {"/a/b/c", 2, "/a"}, {"/a/b/c", 3, "/"}, {"/a/b/c", 4, ""},
        {"/a/b/c", 0, "/a/b/c"}, {"/a/b/", 1, "/a"},  {"/x", 1, "/"},     {"/", 1, "/"},
        {"a/b", 1, "a"},         {"name", 1, ""},     {"", 1, ""},
    };
    for (const Case& c : cases) {
        const KRIFileSystemItem item(Text(Native(c.path)));
        EXPECT_EQ(StdString(item.Parent(c.levels).Path()), Native(c.parent))
            << c.path << " " << c.levels;
    }
}

// Parent never raises, even where a file stands in the place of a folder.
TEST_F(FileSystemItemTest, ParentOfAPathThroughAFile) {
    // The checking constructor would raise IsNotAFolder for this path, since data/note.txt is a
    // file. Parent builds its result with Unchecked, so the trouble shows only when the folder is
    // to be created.
    const KRIFolderSpecification parent = KRIFileSystemItem(In("data/note.txt/x")).Parent(1);
    EXPECT_EQ(StdString(parent.Path()), StdString(In("data/note.txt")));
    EXPECT_FALSE(parent.CreateFolder());
}

TEST_F(FileSystemItemTest, MoveTo) {
    const KRIFileSystemItem note(In("data/note.txt"));
    folder_.Write("taken.txt", "taken");
    // The refusals come first, for a taken destination, a missing destination folder and a missing
    // source. None may disturb the note, which the successful move below still needs.
    EXPECT_FALSE(note.MoveTo(KRIFileSystemItem(In("taken.txt"))));
    EXPECT_EQ(folder_.Read("taken.txt"), "taken");
    EXPECT_FALSE(note.MoveTo(KRIFileSystemItem(In("nowhere/note.txt"))));
    EXPECT_FALSE(KRIFileSystemItem(In("missing")).MoveTo(KRIFileSystemItem(In("other"))));
    EXPECT_TRUE(note.IsFile());

    ASSERT_TRUE(note.MoveTo(KRIFileSystemItem(In("data/sub/moved.txt"))));
    EXPECT_EQ(folder_.Read(Native("data/sub/moved.txt")), "note");
    EXPECT_FALSE(note.Exists());
    // The item keeps its old path after the move, so it now names nothing.
    EXPECT_EQ(StdString(note.Path()), StdString(In("data/note.txt")));
}

TEST_F(FileSystemItemTest, Rename) {
    EXPECT_TRUE(KRIFileSystemItem(In("data/note.txt")).Rename("renamed.txt"));
    EXPECT_EQ(folder_.Read(Native("data/renamed.txt")), "note");
    // Rename moves by path without looking at the kind, so a folder works as well as a file.
    EXPECT_TRUE(KRIFileSystemItem(In("data/sub")).Rename("folder"));
    EXPECT_TRUE(KRIFileSystemItem(In("data/folder")).IsFolder());
    EXPECT_FALSE(KRIFileSystemItem(In("missing")).Rename("any"));
}

TEST_F(FileSystemItemTest, DeleteByKind) {
    EXPECT_FALSE(KRIFileSystemItem(In("data/note.txt")).Delete());
    EXPECT_TRUE(KRIFileSystemItem(In("data/note.txt")).Exists());
    // Deletion depends on the type wrapped around the path: the plain item above left the file in
    // place, and the file type removes it.
    EXPECT_TRUE(KRIFileSpecification(In("data/note.txt")).Delete());
    EXPECT_FALSE(KRIFileSystemItem(In("data/note.txt")).Exists());
    // The constructor accepts the missing path, so the failure is a false result and not an
    // exception.
    EXPECT_FALSE(KRIFileSpecification(In("data/note.txt")).Delete());
}

TEST_F(FileSystemItemTest, FileSize) {
    // The fixture's file holds "note", which is 4 bytes.
    EXPECT_EQ(KRIFileSpecification(In("data/note.txt")).Size(), 4u);
    EXPECT_EQ(KRIFileSpecification(In("missing")).Size(), 0u);
}

}  // namespace
}  // namespace kri
