/*
 * Checks which permissions make an open file count as private. Files are made in a fresh folder,
 * closed, then opened again for reading, so the verdict rests on what the file system stored. The
 * POSIX build walks a table of modes; the Windows build instead checks a file that takes its
 * folder's access list.
 */
#include "platform/private_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/test_folder.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace kri::platform {
namespace {

FileHandle OpenForReading(const std::string& path) {
    return OpenFile(PathView(path), FileAccess::kRead, FileCreation::kOpenExisting,
                    FileSharing::kReaders);
}

TEST(IsPrivateFile, AFileMadeForTheOwnerAloneIs) {
    const TestFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::string path = folder.Path("secret");
    FileHandle made = OpenFile(PathView(path), FileAccess::kWrite, FileCreation::kCreateNew,
                               FileSharing::kNone, FilePermissions::kOwnerOnly);
    ASSERT_TRUE(made.IsValid());
    Close(made);
    FileHandle file = OpenForReading(path);
    EXPECT_TRUE(IsPrivateFile(file));
    Close(file);
}

TEST(IsPrivateFile, NoFileIsNot) { EXPECT_FALSE(IsPrivateFile(FileHandle{})); }

#if !defined(_WIN32)
TEST(IsPrivateFile, ModesThatLetOthersInAreNot) {
    struct Row {
        const char* name;
        mode_t mode;
        bool isPrivate;
    };
    // Any bit for the group or others is enough to refuse, not only reading: without the owner's
    // digit, 0620 leaves 020 and 0601 leaves 001. 0400 passes because the owner's own bits need
    // not include writing.
    const Row rows[] = {
        {"0600", 0600, true},
        {"0400", 0400, true},
        {"0640: the group reads", 0640, false},
        {"0604: others read", 0604, false},
        {"0620: the group writes", 0620, false},
        {"0601: others may run it", 0601, false},
    };
    const TestFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::string path = folder.Write("secret", "pw");
    for (const Row& row : rows) {
        // chmod sets the exact mode whatever the umask, and each row keeps the owner's read bit,
        // which the open below needs.
        ASSERT_EQ(chmod(path.c_str(), row.mode), 0) << row.name;
        FileHandle file = OpenForReading(path);
        ASSERT_TRUE(file.IsValid()) << row.name;
        EXPECT_EQ(IsPrivateFile(file), row.isPrivate) << row.name;
        Close(file);
    }
}
#else
// A file made without an access list of its own takes the folder's, which lets the
// Users group read it.
TEST(IsPrivateFile, AFileOfTheFoldersAccessListIsNot) {
    const TestFolder folder;
    ASSERT_TRUE(folder.IsMade());
    FileHandle file = OpenForReading(folder.Write("shared", "pw"));
    ASSERT_TRUE(file.IsValid());
    EXPECT_FALSE(IsPrivateFile(file));
    Close(file);
}
#endif

}  // namespace
}  // namespace kri::platform
