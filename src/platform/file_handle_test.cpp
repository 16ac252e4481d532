/*
 * Exercises the file calls on real files in a test folder. FileHandleTest covers creation,
 * sharing, positioned reading and writing, size, flushing and refusals. OpenFileInsideTest builds
 * a small tree of folders and links and checks which paths OpenFileInside accepts as lying inside
 * a folder. Tests close a handle before they open the file again in a conflicting mode, since an
 * open handle holds its sharing lock.
 */
#include "platform/file_handle.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/test_folder.h"
#include "platform/test_links.h"

namespace kri::platform {
namespace {

// GoogleTest makes a new fixture object for each test, so a test has its own folder_ and does not
// rely on files left by another.
class FileHandleTest : public ::testing::Test {
 protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on a folder that
    // was not made.
    void SetUp() override { ASSERT_TRUE(folder_.IsMade()); }

    // Opens name in the test folder.
    FileHandle Open(const std::string& name, FileAccess access, FileCreation creation,
                    FileSharing sharing, FilePermissions permissions = FilePermissions::kDefault) {
        // A temporary string from Path lives until the end of this full expression, so the view
        // stays valid while OpenFile runs.
        return OpenFile(PathView(folder_.Path(name)), access, creation, sharing, permissions);
    }

    // The text at offset, up to count bytes.
    static std::string ReadText(FileHandle file, std::uint64_t offset, std::size_t count) {
        std::string text(count, '\0');
        std::ptrdiff_t got = ReadAt(file, offset, text.data(), count);
        // Cuts the buffer to what was read. An error (-1) gives an empty string too, so a test
        // that expects "" cannot tell an error from the end of the file.
        text.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        return text;
    }

    static void WriteText(FileHandle file, std::uint64_t offset, const std::string& text) {
        // A failed ASSERT leaves only this helper, which is why it returns void; the calling test
        // goes on with its next statement.
        ASSERT_EQ(WriteAt(file, offset, text.data(), text.size()),
                  static_cast<std::ptrdiff_t>(text.size()));
    }

    TestFolder folder_;
};

TEST_F(FileHandleTest, CreationDispositions) {
    struct Row {
        const char* name;
        bool existsBefore;
        FileCreation creation;
        bool opens;
        const char* contentAfter;  // nullptr: the file must not exist
    };
    // Each disposition is tried on a missing and on a present file. The content column tells
    // emptying from keeping: kCreateAlways turns "old" into "", while kOpenAlways keeps it and a
    // refused kCreateNew leaves it alone.
    const Row rows[] = {
        {"open existing, missing", false, FileCreation::kOpenExisting, false, nullptr},
        {"open existing, present", true, FileCreation::kOpenExisting, true, "old"},
        {"create new, missing", false, FileCreation::kCreateNew, true, ""},
        {"create new, present", true, FileCreation::kCreateNew, false, "old"},
        {"create always, missing", false, FileCreation::kCreateAlways, true, ""},
        {"create always, present", true, FileCreation::kCreateAlways, true, ""},
        {"open always, missing", false, FileCreation::kOpenAlways, true, ""},
        {"open always, present", true, FileCreation::kOpenAlways, true, "old"},
    };
    int n = 0;
    for (const Row& row : rows) {
        // A new name for each row (case0, case1 and so on), so that no row finds the file of an
        // earlier one.
        const std::string name = "case" + std::to_string(n++);
        if (row.existsBefore) folder_.Write(name, "old");
        FileHandle file = Open(name, FileAccess::kReadWrite, row.creation, FileSharing::kNone);
        EXPECT_EQ(file.IsValid(), row.opens) << row.name;
        // Closed before the content is read, because the handle was opened with kNone. For rows
        // whose open was refused, this does nothing.
        Close(file);
        const bool exists = std::filesystem::exists(folder_.Path(name));
        EXPECT_EQ(exists, row.contentAfter != nullptr) << row.name;
        // The EXPECT above does not stop the test, so a file that exists against expectation gets
        // here with a null contentAfter; the second condition keeps it out of the comparison.
        if (exists && row.contentAfter != nullptr) {
            EXPECT_EQ(folder_.Read(name), row.contentAfter) << row.name;
        }
    }
}

TEST_F(FileHandleTest, SharingAdmitsReadersAndRefusesOthers) {
    struct Opener {
        FileAccess access;
        FileSharing sharing;
    };
    const Opener reader{FileAccess::kRead, FileSharing::kReaders};
    const Opener writer{FileAccess::kWrite, FileSharing::kNone};
    // Reads only, yet must keep a reader out: the refusal follows from the sharing mode and not
    // from the access asked for.
    const Opener exclusiveReader{FileAccess::kRead, FileSharing::kNone};
    struct Row {
        const char* name;
        Opener first;
        Opener second;
        bool secondOpens;
    };
    const Row rows[] = {
        {"reader then reader", reader, reader, true},
        {"reader then writer", reader, writer, false},
        {"writer then reader", writer, reader, false},
        {"writer then writer", writer, writer, false},
        {"exclusive reader then reader", exclusiveReader, reader, false},
    };
    folder_.Write("shared", "text");
    for (const Row& row : rows) {
        FileHandle first = Open("shared", row.first.access, FileCreation::kOpenExisting,
                                      row.first.sharing);
        ASSERT_TRUE(first.IsValid()) << row.name;
        FileHandle second = Open("shared", row.second.access, FileCreation::kOpenExisting,
                                       row.second.sharing);
        EXPECT_EQ(second.IsValid(), row.secondOpens) << row.name;
        Close(second);
        Close(first);
        // The same open must succeed once the first handle is closed. This shows that the refusal
        // came from the first handle's lock and that Close releases it.
        second = Open("shared", row.second.access, FileCreation::kOpenExisting,
                            row.second.sharing);
        EXPECT_TRUE(second.IsValid()) << row.name << ": once the first is closed";
        Close(second);
    }
}

// kCreateAlways empties an existing file, so it must do so only after it has the lock. Emptying at
// the open itself would destroy the text under the reader even though the writer is then refused.
TEST_F(FileHandleTest, RefusedCreateAlwaysLeavesTheFileWhole) {
    folder_.Write("busy", "still being read");
    FileHandle reader = Open("busy", FileAccess::kRead, FileCreation::kOpenExisting,
                             FileSharing::kReaders);
    ASSERT_TRUE(reader.IsValid());
    FileHandle writer = Open("busy", FileAccess::kWrite, FileCreation::kCreateAlways,
                             FileSharing::kNone);
    EXPECT_FALSE(writer.IsValid());
    // Read through the handle that was open all along, so the reader's own view of the file is
    // what is checked.
    EXPECT_EQ(ReadText(reader, 0, 64), "still being read");
    Close(reader);
}

TEST_F(FileHandleTest, PositionedReadAndWrite) {
    FileHandle file = Open("data", FileAccess::kReadWrite, FileCreation::kCreateNew,
                           FileSharing::kNone);
    ASSERT_TRUE(file.IsValid());
    WriteText(file, 0, "hello");
    // Overwrites bytes 3 and 4 in place: "hello" becomes "helXY" and the length stays 5.
    WriteText(file, 3, "XY");
    EXPECT_EQ(ReadText(file, 0, 5), "helXY");
    EXPECT_EQ(ReadText(file, 3, 100), "XY") << "a read past the end stops at the end";
    EXPECT_EQ(ReadText(file, 50, 10), "");

    // The file ends at 5, so writing at 8 leaves bytes 5 to 7 as a gap and makes the size 9.
    WriteText(file, 8, "!");
    std::uint64_t size = 0;
    ASSERT_TRUE(FileSize(file, size));
    EXPECT_EQ(size, 9u);
    // The length is passed because the literal holds NUL bytes; without it the string would end
    // after "helXY".
    EXPECT_EQ(ReadText(file, 0, 9), std::string("helXY\0\0\0!", 9)) << "a gap reads as zeros";

    ASSERT_TRUE(SetFileEnd(file, 4));
    ASSERT_TRUE(FileSize(file, size));
    EXPECT_EQ(size, 4u);
    // Growing again from 4 to 6 must give zeros at bytes 4 and 5, not the "Y" that stood at byte 4
    // before the cut.
    ASSERT_TRUE(SetFileEnd(file, 6));
    EXPECT_EQ(ReadText(file, 0, 10), std::string("helX\0\0", 6));
    Close(file);
    EXPECT_FALSE(file.IsValid());
}

TEST_F(FileHandleTest, FlushFileTakesAnOpenFile) {
    FileHandle file = Open("f", FileAccess::kWrite, FileCreation::kCreateNew, FileSharing::kNone);
    ASSERT_TRUE(file.IsValid());
    WriteText(file, 0, "kept");
    EXPECT_TRUE(FlushFile(file));
    Close(file);
    // Close has left the handle invalid, so the flush must report failure.
    EXPECT_FALSE(FlushFile(file)) << "a closed handle";
    EXPECT_EQ(std::filesystem::file_size(folder_.Path("f")), 4u);
}

// The first part writes through a handle opened for reading and expects -1 and an unchanged file.
// The second passes a handle that was never opened to each call: reading, writing and the size
// calls report failure, while Close simply returns.
TEST_F(FileHandleTest, AccessLimitsWhatTheHandleDoes) {
    folder_.Write("readonly", "abc");
    FileHandle file = Open("readonly", FileAccess::kRead, FileCreation::kOpenExisting,
                           FileSharing::kReaders);
    ASSERT_TRUE(file.IsValid());
    EXPECT_EQ(WriteAt(file, 0, "z", 1), -1);
    EXPECT_EQ(folder_.Read("readonly"), "abc");
    Close(file);

    FileHandle none;
    char byte;
    std::uint64_t size;
    EXPECT_EQ(ReadAt(none, 0, &byte, 1), -1);
    EXPECT_EQ(WriteAt(none, 0, &byte, 1), -1);
    EXPECT_FALSE(FileSize(none, size));
    EXPECT_FALSE(SetFileEnd(none, 0));
    Close(none);
}

TEST_F(FileHandleTest, RefusesWhatIsNoRegularFile) {
    std::filesystem::create_directory(folder_.Path("folder"));
    struct Row {
        const char* name;
        PathView path;
        FileAccess access;
    };
    // A named string, so that the text behind the views in rows lasts for the whole loop.
    const std::string folder = folder_.Path("folder");
    const Row rows[] = {
        {"folder", PathView(folder), FileAccess::kRead},
        {"folder for writing", PathView(folder), FileAccess::kWrite},
        {"empty path", PathView(""), FileAccess::kRead},
        {"null path", PathView(nullptr, 0), FileAccess::kRead},
    };
    for (const Row& row : rows) {
        // The folder does exist, so with kOpenExisting its refusal rests on its kind and not on a
        // missing item.
        FileHandle file = OpenFile(row.path, row.access, FileCreation::kOpenExisting,
                                   FileSharing::kReaders);
        EXPECT_FALSE(file.IsValid()) << row.name;
        Close(file);
    }
}

// A module folder with files, links and neighbours around it, for OpenFileInside:
//   module/file.txt "in", module/sub/deep.txt "deep", module-twin/x.txt, outside/secret.txt,
//   the links module/link-in-file, module/link-in-folder (to module/sub),
//   module/link-out-file (to outside/secret.txt), module/link-out-folder (to outside) and
//   module-link (to module).
// A Windows run under Wine, whose programs cannot make links, is given the same layout
// made beforehand by cmake/make_link_farm.cmake, in QUILLET_LINK_FARM.
class OpenFileInsideTest : public ::testing::Test {
 protected:
    void SetUp() override {
        // With a ready-made tree nothing is created and folder_ stays unused. The links are taken
        // as present, so one missing from that tree shows up as a failed row and not as a skipped
        // test.
        if (const char* farm = std::getenv("QUILLET_LINK_FARM")) {
            root_ = farm;
            linked_ = true;
            return;
        }
        ASSERT_TRUE(folder_.IsMade());
        root_ = folder_.Path();
        // create_directory makes one level only, so "module" has to come before "module/sub".
        for (const char* name : {"module", "module/sub", "module-twin", "outside"})
            ASSERT_TRUE(std::filesystem::create_directory(At(name)));
        folder_.Write(Native("module/file.txt"), "in");
        folder_.Write(Native("module/sub/deep.txt"), "deep");
        folder_.Write(Native("module-twin/x.txt"), "twin");
        folder_.Write(Native("outside/secret.txt"), "secret");
        // The chain stops at the first link that cannot be made. That is no failure here: linked_
        // stays false and the test that needs links skips itself, while the other one still runs.
        // The last argument is true where the target is a folder.
        linked_ = MakeLink(At("module/link-in-file"), At("module/file.txt"), false) &&
                  MakeLink(At("module/link-in-folder"), At("module/sub"), true) &&
                  MakeLink(At("module/link-out-file"), At("outside/secret.txt"), false) &&
                  MakeLink(At("module/link-out-folder"), At("outside"), true) &&
                  MakeLink(At("module-link"), At("module"), true);
    }

    // The path of a slash-separated name inside the root, with the platform's separator.
    std::string At(const std::string& name) const { return root_ + kPathSeparator + Native(name); }
    // Takes its argument by value, so the separators are changed in a copy.
    static std::string Native(std::string name) {
        for (char& c : name)
            if (c == '/') c = kPathSeparator;
        return name;
    }

    // What OpenFileInside gives for path inside folder: the file's text, or "refused".
    static std::string Opened(const std::string& folder, const std::string& path) {
        FileHandle file = OpenFileInside(PathView(folder), PathView(path), FileSharing::kReaders);
        if (!file.IsValid()) return "refused";
        // Sixteen bytes hold the longest text in the tree, "secret"; a longer one would come back
        // cut.
        std::string text(16, '\0');
        const std::ptrdiff_t got = ReadAt(file, 0, text.data(), text.size());
        Close(file);
        text.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        return text;
    }

    struct Row {
        const char* name;
        std::string folder, path, expected;
    };

    TestFolder folder_;
    std::string root_;
    // True only when all five links are there, or when a ready-made tree is used.
    bool linked_ = false;
};

TEST_F(OpenFileInsideTest, TheResolvedFileMustLieInsideTheFolder) {
    const std::string module = At("module");
    // Some rows would mislead a comparison of the path texts. "module-twin/x.txt" begins with
    // "module" but is a neighbour, and "module/sub/../file.txt" begins with "module/sub" but
    // resolves to "module/file.txt", outside that folder. With "module" as the folder the same
    // climb stays inside and opens.
    const Row rows[] = {
        {"a file inside", module, At("module/file.txt"), "in"},
        {"a file in a subfolder", module, At("module/sub/deep.txt"), "deep"},
        {"the folder with a trailing separator", module + kPathSeparator, At("module/file.txt"),
         "in"},
        {"a climb out and back", module, At("module/sub/../file.txt"), "in"},
        {"a climb out of the folder", At("module/sub"), At("module/sub/../file.txt"), "refused"},
        {"a neighbour whose name starts alike", module, At("module-twin/x.txt"), "refused"},
        {"a file outside", module, At("outside/secret.txt"), "refused"},
        {"a missing file", module, At("module/none.txt"), "refused"},
        {"a missing folder", At("none"), At("module/file.txt"), "refused"},
        {"the folder itself", module, module, "refused"},
        {"no folder", "", At("module/file.txt"), "refused"},
    };
    for (const Row& row : rows) EXPECT_EQ(Opened(row.folder, row.path), row.expected) << row.name;
}

TEST_F(OpenFileInsideTest, LinksAreFollowedBeforeTheCheck) {
    if (!linked_) GTEST_SKIP() << "the system makes no symbolic links here";
    const std::string module = At("module");
    // The place of the target decides, not the place of the link: "module/link-out-file" is named
    // inside the folder but leads outside, so it is refused. The folder is resolved as well, so
    // "module-link" admits "module/file.txt" although the two texts differ.
    const Row rows[] = {
        {"a link to a file inside", module, At("module/link-in-file"), "in"},
        {"a link to a folder inside", module, At("module/link-in-folder/deep.txt"), "deep"},
        {"a link to a file outside", module, At("module/link-out-file"), "refused"},
        {"a link to a folder outside", module, At("module/link-out-folder/secret.txt"), "refused"},
        {"the folder reached through a link", At("module-link"), At("module-link/file.txt"), "in"},
        {"the folder through a link, the file directly", At("module-link"), At("module/file.txt"),
         "in"},
        {"a file outside, the folder through a link", At("module-link"), At("outside/secret.txt"),
         "refused"},
    };
    for (const Row& row : rows) EXPECT_EQ(Opened(row.folder, row.path), row.expected) << row.name;
}

}  // namespace
}  // namespace kri::platform
