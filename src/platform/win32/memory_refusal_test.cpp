// Inside the module the allocation operators raise the module's own memory exception,
// which is no std::bad_alloc, when memory runs out. This program's operators do the same
// while a refusal is armed, so that the platform calls meet here what they meet inside
// the module: each must answer with a failure, and nothing may leave them.
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "platform/file_handle.h"
#include "platform/file_system.h"
#include "platform/test_folder.h"
#include "platform/win32/owner_only_security.h"
#include "platform/win32/wide_text.h"

namespace {

struct ModuleMemoryFailure {};  // like the module's exception: not a std::bad_alloc

// Allocations left before the refused one; -1 while no refusal is armed.
std::atomic<int> allocationsBeforeRefusal{-1};

}  // namespace

void* operator new(std::size_t n) {
    const int left = allocationsBeforeRefusal.load();
    if (left == 0) {
        allocationsBeforeRefusal = -1;
        throw ModuleMemoryFailure{};
    }
    if (left > 0) allocationsBeforeRefusal = left - 1;
    if (void* block = std::malloc(n == 0 ? 1 : n)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace kri::platform {
namespace {

// Runs call with each of its first allocations refused in turn; true when nothing left
// it. Whether the call then succeeds or fails is its own affair.
template <typename Call>
bool NothingLeaves(Call call) {
    for (int refused = 0; refused < 8; ++refused) {
        allocationsBeforeRefusal = refused;
        try {
            call();
        } catch (...) {
            allocationsBeforeRefusal = -1;
            return false;
        }
        allocationsBeforeRefusal = -1;
    }
    return true;
}

TEST(WindowsMemoryTest, RefusedAllocationsNeverLeaveThePlatformLayer) {
    const TestFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::string file = folder.Write("a file with a long name.txt", "x");
    EXPECT_TRUE(NothingLeaves([&] {
        std::wstring wide;
        ToWide(PathView(file), wide);
    })) << "ToWide";
    EXPECT_TRUE(NothingLeaves([&] { FolderReader reader{PathView(folder.Path())}; }))
        << "FolderReader";
    EXPECT_TRUE(NothingLeaves([] { OwnerOnlySecurity().Attributes(); })) << "OwnerOnlySecurity";
    EXPECT_TRUE(NothingLeaves([&] {
        FileHandle opened =
            OpenFileInside(PathView(folder.Path()), PathView(file), FileSharing::kReaders);
        Close(opened);
    })) << "OpenFileInside";
}

}  // namespace
}  // namespace kri::platform
