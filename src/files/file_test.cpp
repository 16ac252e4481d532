/*
 * Exercises the file stream on real files in test folders: opening, creating, reading and writing
 * lines, access at positions and sharing between streams. A test writes content through the folder
 * or the stream and compares what the other, or the same stream, reads back. Where the folder
 * reads what a stream wrote, the stream is released first.
 */
#include "files/file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/files_test_support.h"
#include "files/folder_specification.h"

namespace kri {
namespace {

using platform::TestFolder;
using testing::Native;
using testing::PathIn;
using testing::StdString;
using testing::Text;

constexpr KRIFile::Mode kModes[] = {KRIFile::Mode::kReadOnly, KRIFile::Mode::kWriteOnly,
                                    KRIFile::Mode::kReadWrite, KRIFile::Mode::kAnyAccess};

// Calls ReadLine exactly count times, even beyond the last line, so a test can also check what
// comes after the end.
std::vector<std::string> Lines(KRIFile& file, int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back(StdString(file.ReadLine()));
    return lines;
}

TEST(FileStreamTest, OpensOnlyExistingFiles) {
    TestFolder folder;
    const KRIFileSystemItem item(PathIn(folder, "new.txt"));
    for (KRIFile::Mode mode : kModes) EXPECT_EQ(KRIFile::Open(item, mode), nullptr);
    // Creation refuses a file that exists, so success here also shows that the failed opens above,
    // writing modes included, left no file behind.
    EXPECT_TRUE(KRIFile::CreateEmptyFile(item));
    // Each returned stream is a temporary that closes before the next pass, so one mode does not
    // block the next.
    for (KRIFile::Mode mode : kModes) EXPECT_NE(KRIFile::Open(item, mode), nullptr);
    EXPECT_EQ(KRIFile::Open(KRIFileSystemItem(Text(folder.Path(""))), KRIFile::Mode::kReadOnly),
              nullptr);
}

TEST(FileStreamTest, CreateEmptyFile) {
    TestFolder folder;
    folder.Write("kept.txt", "kept");
    EXPECT_FALSE(KRIFile::CreateEmptyFile(KRIFileSystemItem(PathIn(folder, "kept.txt"))));
    EXPECT_EQ(folder.Read("kept.txt"), "kept");
    // The folders a and a/b do not exist yet and must be made on the way.
    EXPECT_TRUE(KRIFile::CreateEmptyFile(KRIFileSystemItem(PathIn(folder, "a/b/deep.txt"))));
    EXPECT_EQ(folder.Read(Native("a/b/deep.txt")), "");
    folder.Write("plain", "x");
    // Here "plain" is a file, so no folder of that name can be made to hold the new one.
    EXPECT_FALSE(KRIFile::CreateEmptyFile(KRIFileSystemItem(PathIn(folder, "plain/inside.txt"))));
}

TEST(FileStreamTest, ReadLineCases) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> lines;
    };
    // The carriage return falls at offset 1023 and the line feed at 1024, on either side of a
    // 1024-byte boundary. Taken as two line ends, they would yield an extra empty line before
    // "next".
    const std::string split = std::string(1023, 'x') + "\r\n" + "next";
    // Each list ends with the empty text expected from a call made after the content is used up.
    // "\n\r\n\r" holds three line ends, LF, CR LF and CR, so it gives three empty lines and that
    // final one.
    const Case cases[] = {
        {"mixed ends", "a\r\nb\nc", {"a", "b", "c", ""}},
        {"lone carriage return", "x\ry\r", {"x", "y", ""}},
        {"empty lines", "\n\r\n\r", {"", "", "", ""}},
        {"empty file", "", {"", ""}},
        {"pair split across blocks", split, {std::string(1023, 'x'), "next", ""}},
        {"long line", std::string(5000, 'q') + "\n", {std::string(5000, 'q'), ""}},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        auto file = KRIFile::Open(KRIFileSystemItem(Text(folder.Write("f", c.content))),
                                  KRIFile::Mode::kReadOnly);
        ASSERT_NE(file, nullptr) << c.name;
        EXPECT_EQ(Lines(*file, static_cast<int>(c.lines.size())), c.lines) << c.name;
        // Position must count the line ends as well as the text, and the read past the end must
        // not move it.
        EXPECT_EQ(file->Position(), c.content.size()) << c.name;
    }
}

TEST(FileStreamTest, WriteLineEndsWithOneLineEnd) {
    TestFolder folder;
    const KRIFileSystemItem item(Text(folder.Write("f", "")));
    auto file = KRIFile::Open(item, KRIFile::Mode::kWriteOnly);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->WriteLine("one\n\n"));
    EXPECT_TRUE(file->WriteLine("two\r\n"));
    EXPECT_TRUE(file->WriteLine("three\r"));
    EXPECT_TRUE(file->WriteLine(""));
    file.reset();  // a writer shares the file with nobody, not even a test's reader
    // Line ends already on the text are replaced by a single CR LF, so "one\n\n" loses both its
    // line feeds. The empty text still writes a line end of its own.
    EXPECT_EQ(folder.Read("f"), "one\r\ntwo\r\nthree\r\n\r\n");
}

TEST(FileStreamTest, PositionedReadsAndWrites) {
    TestFolder folder;
    auto file = KRIFile::Open(KRIFileSystemItem(Text(folder.Write("f", "0123456789"))),
                              KRIFile::Mode::kReadWrite);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Size(), 10u);
    char buffer[8] = {};
    // Reading 4 bytes from 3 moves the position to 7, so the plain Read that follows gets the 3
    // bytes left, not 8.
    EXPECT_EQ(file->ReadAt(3, 4, buffer), 4u);
    EXPECT_EQ(std::string(buffer, 4), "3456");
    EXPECT_EQ(file->Position(), 7u);
    EXPECT_EQ(file->Read(8, buffer), 3u);
    EXPECT_EQ(std::string(buffer, 3), "789");
    // A read beyond the end returns nothing but still moves the position to 20.
    EXPECT_EQ(file->ReadAt(20, 4, buffer), 0u);
    EXPECT_EQ(file->Position(), 20u);
    // "ab" replaces the bytes at 2 and 3 and leaves the position at 4, where the next Write puts
    // "cd".
    EXPECT_EQ(file->WriteAt(2, 2, "ab"), 2u);
    EXPECT_EQ(file->Position(), 4u);
    EXPECT_EQ(file->Write(2, "cd"), 2u);
    file.reset();
    EXPECT_EQ(folder.Read("f"), "01abcd6789");
}

// Positions are 64-bit: a write beyond 4 GB lands there (a sparse file on POSIX, no disk
// used; Windows would fill the gap with zeros on disk, so it is left out there).
TEST(FileStreamTest, PositionsBeyondFourGigabytes) {
#if defined(_WIN32)
    GTEST_SKIP() << "the file would not be sparse";
#endif
    TestFolder folder;
    auto file =
        KRIFile::Open(KRIFileSystemItem(Text(folder.Write("big", ""))), KRIFile::Mode::kReadWrite);
    ASSERT_NE(file, nullptr);
    // This is above 2^32, which is 4,294,967,296. An offset cut to 32 bits would land at
    // 705,032,704, and the size check would catch it.
    const std::uint64_t far = 5'000'000'000ull;
    ASSERT_EQ(file->WriteAt(far, 3, "end"), 3u);
    EXPECT_EQ(file->Size(), far + 3);
    char buffer[3];
    EXPECT_EQ(file->ReadAt(far, 3, buffer), 3u);
    EXPECT_EQ(std::string(buffer, 3), "end");
}

TEST(FileStreamTest, SharingReadersOnly) {
    TestFolder folder;
    const KRIFileSystemItem item(Text(folder.Write("shared", "s")));
    {
        // The block ends this reader's life, so the file is free when the writer opens it below.
        auto reader = KRIFile::Open(item, KRIFile::Mode::kReadOnly);
        ASSERT_NE(reader, nullptr);
        EXPECT_NE(KRIFile::Open(item, KRIFile::Mode::kReadOnly), nullptr);
        EXPECT_EQ(KRIFile::Open(item, KRIFile::Mode::kWriteOnly), nullptr);
        EXPECT_EQ(KRIFile::Open(item, KRIFile::Mode::kReadWrite), nullptr);
    }
    auto writer = KRIFile::Open(item, KRIFile::Mode::kWriteOnly);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(KRIFile::Open(item, KRIFile::Mode::kReadOnly), nullptr);
    // Releasing the writer must free the file at once for the reader that follows.
    writer.reset();
    EXPECT_NE(KRIFile::Open(item, KRIFile::Mode::kReadOnly), nullptr);
}

}  // namespace
}  // namespace kri
