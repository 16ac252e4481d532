/*
 * Stores, replaces, reads and deletes messages in a real temporary folder, then looks at the files
 * themselves rather than trusting the returned values alone. The fixture gives each test a new
 * folder and a clock that stands still, so names can be written out as constants and collisions
 * happen on purpose.
 */
#include "mail/message_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "datetime/frozen_server_clock.h"
#include "foundation/test_bytes.h"
#include "mail/mail_test_folder.h"
#include "platform/test_modes.h"

namespace kri {
namespace {

using testing::StdString;
using testing::TemporaryFolder;

std::string FileContent(const std::filesystem::path& path) {
    // Binary mode keeps CR LF as stored on every platform. A file that cannot be opened reads as
    // the empty text, which no expected content here equals.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every name of these tests comes from one frozen moment, so all but the first are
// found by stepping past a taken name.
class MessageStore : public ::testing::Test {
 protected:
    FrozenServerClock clock_{LocalAt(2000, 6, 29, 14, 2, 59), 0};
    TemporaryFolder folder_;
    // Initialized from folder_, so it must stay declared after it.
    KRIString folderText_ = folder_.Text().c_str();
};

TEST_F(MessageStore, StoresTheDataAndALineEnd) {
    const KRIString name = StoreNewMessage(folderText_, "Hello\r\n.\r\n");
    // 14:02:59 is second 50579 of 86400, the fraction .58540509 that ends the name.
    EXPECT_EQ(StdString(name), "msg245172458540509");
    EXPECT_EQ(FileContent(folder_.Path() / StdString(name)), "Hello\r\n.\r\n\r\n");
}

TEST_F(MessageStore, ATakenNameIsSteppedPast) {
    const KRIString first = StoreNewMessage(folderText_, "one");
    const KRIString second = StoreNewMessage(folderText_, "two");
    // One step of 0.0000007 of a day turns the fraction 58540509 into 58540579.
    EXPECT_EQ(StdString(second), "msg245172458540579");
    EXPECT_EQ(FileContent(folder_.Path() / StdString(first)), "one\r\n");
    EXPECT_EQ(FileContent(folder_.Path() / StdString(second)), "two\r\n");
}

TEST_F(MessageStore, MakesAMissingLogFolder) {
    const KRIString inner = (folder_.Text() + "/log").c_str();
    EXPECT_FALSE(StoreNewMessage(inner, "x").IsEmpty());
}

// Only the last folder of the path is made: here its parent is missing too, so the store gives up
// and returns the empty name.
TEST_F(MessageStore, NothingIsStoredInAFolderThatCannotBeMade) {
    const KRIString unreachable = (folder_.Text() + "/missing/log").c_str();
    EXPECT_TRUE(StoreNewMessage(unreachable, "x").IsEmpty());
}

TEST_F(MessageStore, AnEmptyFolderNamesNoPlace) {
    KRIString content;
    EXPECT_TRUE(StoreNewMessage("", "x").IsEmpty());
    EXPECT_FALSE(ReplaceStoredMessage("", "msg1", "x"));
    EXPECT_FALSE(ReadStoredMessage("", "msg1", content));
    EXPECT_FALSE(DeleteStoredMessage("", "msg1"));
}

// All threads begin with the same name, and a move that finds it taken leaves the file there alone
// and steps on. Distinct names show that no two moves won the same one; each file holding its own
// thread's number shows that none was overwritten.
TEST_F(MessageStore, ThreadsNeverShareAFile) {
    constexpr int kThreads = 16;
    // Sized before the threads start, so each one writes an element of its own without a lock, and
    // the vector never moves its elements under them. They are read only after the joins.
    std::vector<KRIString> names(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back(
            [&, i] { names[i] = StoreNewMessage(folderText_, std::to_string(i).c_str()); });
    for (std::thread& thread : threads) thread.join();
    std::set<std::string> distinct;
    for (int i = 0; i < kThreads; ++i) {
        distinct.insert(StdString(names[i]));
        EXPECT_EQ(FileContent(folder_.Path() / StdString(names[i])), std::to_string(i) + "\r\n")
            << i;
    }
    EXPECT_EQ(distinct.size(), std::size_t(kThreads));
}

TEST_F(MessageStore, ReplaceReadAndDelete) {
    const KRIString name = StoreNewMessage(folderText_, "first");
    ASSERT_TRUE(ReplaceStoredMessage(folderText_, name, "second"));
    KRIString content;
    ASSERT_TRUE(ReadStoredMessage(folderText_, name, content));
    EXPECT_EQ(StdString(content), "second\r\n");
    // One entry means that the replacement took the old file's place and that no temporary file
    // stayed behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
    EXPECT_TRUE(DeleteStoredMessage(folderText_, name));
    EXPECT_FALSE(ReadStoredMessage(folderText_, name, content));
}

// A name the system would cut at its NUL names no file: neither the stored message its
// first part names nor any other is read, replaced or deleted.
TEST_F(MessageStore, ANameWithANulNamesNoFile) {
    const KRIString name = StoreNewMessage(folderText_, "kept");
    ASSERT_FALSE(name.IsEmpty());
    // The length is given because a C string would end at the NUL. The name is then the stored
    // one, a NUL and an x.
    const KRIString cut = name + KRIString("\0x", 2);
    KRIString content;
    EXPECT_FALSE(ReadStoredMessage(folderText_, cut, content));
    EXPECT_FALSE(ReplaceStoredMessage(folderText_, cut, "changed"));
    EXPECT_FALSE(DeleteStoredMessage(folderText_, cut));
    EXPECT_EQ(FileContent(folder_.Path() / StdString(name)), "kept\r\n");
    // The replacement fails while joining the path, before it writes its temporary file, so the
    // folder still holds the one message.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
}

#if !defined(_WIN32)  // Windows has no mode bits; the platform tests check its access lists
TEST_F(MessageStore, StoredMailIsTheServerAccountsAlone) {
    const KRIString inner = (folder_.Text() + "/log").c_str();
    KRIString name;
    bool replaced = false;
    {
        // With no bits masked, the modes found below are those the store asks for, not ones
        // narrowed by the environment. The block ends the override before the checks, which may
        // leave the test early.
        const platform::ScopedCreationMask nothingMasked(0);
        name = StoreNewMessage(inner, "x");
        // A replacement is a new file moved to the old name, so its mode has to be right as well;
        // the file checked below is this one.
        replaced = ReplaceStoredMessage(inner, name, "y");
    }
    ASSERT_FALSE(name.IsEmpty());
    ASSERT_TRUE(replaced);
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(folder_.Path() / "log").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder_.Path() / "log" / StdString(name)).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}
#endif

}  // namespace
}  // namespace kri
