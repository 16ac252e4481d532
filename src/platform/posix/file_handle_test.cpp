#include "platform/file_handle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/test_folder.h"

namespace kri::platform {
namespace {

TEST(PosixFileHandleTest, OwnerOnlyPermissionsHoldWhateverTheUmask) {
    const TestFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const mode_t previous = umask(0);
    FileHandle secret = OpenFile(PathView(folder.Path("secret")), FileAccess::kWrite,
                                 FileCreation::kCreateNew, FileSharing::kNone,
                                 FilePermissions::kOwnerOnly);
    FileHandle plain = OpenFile(PathView(folder.Path("plain")), FileAccess::kWrite,
                                FileCreation::kCreateNew, FileSharing::kNone);
    umask(previous);
    ASSERT_TRUE(secret.IsValid());
    ASSERT_TRUE(plain.IsValid());
    Close(secret);
    Close(plain);
    struct stat status{};
    ASSERT_EQ(stat(folder.Path("secret").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(folder.Path("plain").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666u);
}

TEST(PosixFileHandleTest, RefusesAFifo) {
    const TestFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::string fifo = folder.Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO with nobody at the other end would wait for ever.
    for (FileAccess access : {FileAccess::kRead, FileAccess::kWrite}) {
        FileHandle file =
            OpenFile(PathView(fifo), access, FileCreation::kOpenExisting, FileSharing::kReaders);
        EXPECT_FALSE(file.IsValid()) << "access " << static_cast<int>(access);
        Close(file);
    }
}

}  // namespace
}  // namespace kri::platform
