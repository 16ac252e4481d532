/*
 * Checks the text readers and writers on local buffers whose addresses are passed as machine
 * words, as a module would pass them. The counts are set again between calls where a call has
 * changed them, since the writers overwrite the capacity with a length.
 */
#include "abi_text.h"

#include <gtest/gtest.h>

#include "host/four_char_code.h"

namespace devhost {
namespace {

KRIWord Word(const void* p) { return reinterpret_cast<KRIWord>(p); }

TEST(AbiText, InputTextsStopAtTheCountOrTheNul) {
    const char bytes[] = "abc\0def";
    std::uint32_t count = 4;
    EXPECT_EQ(ReadInputText(Word(bytes), Word(&count)), "abc");
    // The count now reaches past the NUL, so the NUL ends the text; with 2 below, the count ends
    // it first.
    count = 8;
    EXPECT_EQ(ReadInputText(Word(bytes), Word(&count)), "abc");
    count = 2;
    EXPECT_EQ(ReadInputText(Word(bytes), Word(&count)), "ab");
    EXPECT_FALSE(ReadInputText(0, Word(&count)));
    count = 7;
    EXPECT_EQ(ReadCountedText(Word(bytes), Word(&count)), std::string("abc\0def", 7))
        << "page text is counted";
}

TEST(AbiText, OutputAsksForARoomyBufferOnce) {
    char buffer[8] = "-------";
    std::uint32_t count = 3;
    EXPECT_EQ(WriteOutputText("hello", Word(buffer), Word(&count)), kri::code::kBufferTooSmall);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(std::string(buffer), "-------") << "untouched on 'MBtS'";
    // The length just asked for is exactly enough, without a byte for a NUL.
    count = 5;
    EXPECT_EQ(WriteOutputText("hello", Word(buffer), Word(&count)), kri::code::kOk);
    EXPECT_EQ(std::string(buffer, 7), "hello--") << "no NUL without room for one";
    count = 8;
    EXPECT_EQ(WriteOutputText("hi", Word(buffer), Word(&count)), kri::code::kOk);
    EXPECT_EQ(count, 2u);
    EXPECT_STREQ(buffer, "hi");
}

TEST(AbiText, PairGrowsOnlyTheBuffersThatAreShort) {
    char first[4], second[4];
    std::uint32_t firstCount = 4, secondCount = 4;
    EXPECT_EQ(WriteOutputPair("ab", Word(first), Word(&firstCount), "longer", Word(second),
                              Word(&secondCount)),
              kri::code::kBufferTooSmall);
    EXPECT_EQ(firstCount, 4u);
    EXPECT_EQ(secondCount, 6u);
    // Only the second count changed in the refused call, so only it is put back to its real
    // capacity.
    secondCount = 4;
    EXPECT_EQ(WriteOutputPair("ab", Word(first), Word(&firstCount), "cd", Word(second),
                              Word(&secondCount)),
              kri::code::kOk);
    // Both counts have become 2 here, so they cut the texts to length.
    EXPECT_EQ(std::string(first, firstCount) + std::string(second, secondCount), "abcd");
}

}  // namespace
}  // namespace devhost
