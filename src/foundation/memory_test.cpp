#include "foundation/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

#include "foundation/buffer.h"
#include "foundation/object.h"

namespace {

// A host allocator pair that records its blocks and can refuse.
struct RecordingHost {
    static inline std::set<void*> live;
    static inline std::size_t lastRequest = 0;
    static inline bool refuse = false;
    static void* Allocate(std::uintptr_t n) {
        lastRequest = n;
        if (refuse) return nullptr;
        void* p = std::malloc(n);
        live.insert(p);
        return p;
    }
    static void Release(void* p) {
        ASSERT_EQ(live.erase(p), 1u) << "released a block the host never handed out";
        std::free(p);
    }
};

std::uint8_t Marker(void* block) { return static_cast<std::uint8_t*>(block)[-1]; }

// One process per test case (CTest runs each separately), so installing the pair here
// does not leak into other cases.
TEST(Memory, OriginMarkerRoutesEachReleaseAcrossTheSwitch) {
    void* early = kri::AllocateBlock(10);
    EXPECT_EQ(Marker(early), kri::kHeapBlockMarker);
    kri::SetHostAllocator(&RecordingHost::Allocate, &RecordingHost::Release);
    void* late = kri::AllocateBlock(10);
    EXPECT_EQ(Marker(late), kri::kHostBlockMarker);
    EXPECT_EQ(RecordingHost::lastRequest, 10 + kri::BlockHeaderSize());
    EXPECT_EQ(RecordingHost::live.size(), 1u);
    kri::ReleaseBlock(early);  // back to the C heap, not to the host
    EXPECT_EQ(RecordingHost::live.size(), 1u);
    kri::ReleaseBlock(late);
    EXPECT_TRUE(RecordingHost::live.empty());
    kri::ReleaseBlock(nullptr);
}

TEST(Memory, BlocksAreAlignedAndDistinctEvenForZeroBytes) {
    void* a = kri::AllocateBlock(0);
    void* b = kri::AllocateBlock(0);
    EXPECT_NE(a, b);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % alignof(std::max_align_t), 0u);
    kri::ReleaseBlock(a);
    kri::ReleaseBlock(b);
}

TEST(Memory, HostRefusalGivesNullAndBuffersRaise) {
    kri::SetHostAllocator(&RecordingHost::Allocate, &RecordingHost::Release);
    RecordingHost::refuse = true;
    EXPECT_EQ(kri::AllocateBlock(8), nullptr);
    KRIBuffer buffer;
    EXPECT_THROW(buffer.Resize(8), KRIObject::MemoryAllocationFailure);
    EXPECT_EQ(buffer.Size(), 0u);
    RecordingHost::refuse = false;
}

// An incomplete pair changes nothing: blocks keep coming from wherever they came from
// before it, whether or not an earlier case in this process installed a host pair.
TEST(Memory, IncompleteHostPairIsNotInstalled) {
    void* before = kri::AllocateBlock(4);
    const std::uint8_t origin = Marker(before);
    kri::ReleaseBlock(before);
    kri::SetHostAllocator(&RecordingHost::Allocate, nullptr);
    kri::SetHostAllocator(nullptr, &RecordingHost::Release);
    void* block = kri::AllocateBlock(4);
    EXPECT_EQ(Marker(block), origin);
    kri::ReleaseBlock(block);
}

TEST(Exceptions, CloneIsPlainAndMessageEmpty) {
    const KRIObject::MemoryAllocationFailure failure;
    const KRIException& base = failure;
    KRIException* clone = base.Clone();
    EXPECT_EQ(typeid(*clone), typeid(KRIException));
    EXPECT_STREQ(clone->Message(), "");
    EXPECT_STREQ(base.Message(), "");
    delete clone;
}

TEST(Buffer, ResizeFlags) {
    KRIBuffer zeroed(4, KRIBuffer::kZero);
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(zeroed.ByteAt(i), 0) << i;
    std::memcpy(zeroed.Data(), "abcd", 4);
    zeroed.Resize(6, KRIBuffer::kZero | KRIBuffer::kKeep);
    EXPECT_EQ(std::memcmp(zeroed.Data(), "abcd\0\0", 6), 0);

    const std::uint8_t* block = zeroed.Data();
    zeroed.Resize(2);
    EXPECT_EQ(zeroed.Data(), block) << "shrinking keeps the block";
    EXPECT_EQ(std::memcmp(zeroed.Data(), "ab", 2), 0);
    zeroed.Resize(3, KRIBuffer::kKeep);
    EXPECT_NE(zeroed.Data(), block) << "there is no capacity: growing takes a new block";
    EXPECT_EQ(std::memcmp(zeroed.Data(), "ab", 2), 0) << "growing again keeps what the size held";
}

TEST(Buffer, CopyAndSelfAssign) {
    KRIBuffer a(3);
    std::memcpy(a.Data(), "xyz", 3);
    KRIBuffer b(a);
    EXPECT_NE(b.Data(), a.Data());
    EXPECT_EQ(std::memcmp(b.Data(), "xyz", 3), 0);
    KRIBuffer& same = a;
    a = same;
    EXPECT_EQ(std::memcmp(a.Data(), "xyz", 3), 0);
    KRIBuffer empty, target(5);
    target = empty;
    EXPECT_EQ(target.Size(), 0u);
}

}  // namespace
