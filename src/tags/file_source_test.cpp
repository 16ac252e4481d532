#include "tags/file_source.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/test_folder.h"

namespace {

// Bytes of every value, NUL among them, across several of the source's buffers.
std::string Contents() {
    std::string bytes(3 * KRIFileSource::kBufferSize + 123, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + i / 256);
    return bytes;
}

// Bulk reads, cut at any size and mixed with single bytes, give the file as it is.
TEST(KRIFileSource, ReadsInBulkWhatNextGives) {
    kri::platform::TestFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::string contents = Contents();
    const std::string path = folder.Write("attachment.bin", contents);
    for (std::uint32_t piece : {1u, 57u, 912u, KRIFileSource::kBufferSize, 5000u}) {
        KRIFileSource source(KRIString(folder.Path().c_str()), KRIString(path.c_str()));
        ASSERT_TRUE(source.IsOpen());
        std::string got;
        std::string block(piece, '\0');
        for (;;) {
            std::uint8_t byte;
            if (!source.Next(byte)) break;
            got += char(byte);
            const std::uint32_t n =
                source.Read(reinterpret_cast<std::uint8_t*>(block.data()), piece);
            got.append(block, 0, n);
        }
        EXPECT_EQ(got.size(), contents.size()) << "pieces of " << piece;
        EXPECT_TRUE(got == contents) << "pieces of " << piece;
        EXPECT_EQ(source.Read(reinterpret_cast<std::uint8_t*>(block.data()), piece), 0u);
    }
}

}  // namespace
