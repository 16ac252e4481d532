#include "crypto/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crypto/base64_core.h"
#include "crypto/test_bytes.h"

namespace kri {
namespace {

using testing::BufferOf;
using testing::BytesOf;
using testing::Sample;
using testing::StdString;
using testing::TextOf;

// A source over bytes that may hold NUL, unlike a string source.
class VectorSource final : public KRIByteSource {
 public:
    explicit VectorSource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    bool Next(std::uint8_t& byte) override {
        if (next_ == bytes_.size()) return false;
        byte = bytes_[next_++];
        return true;
    }

 private:
    std::vector<std::uint8_t> bytes_;
    std::size_t next_ = 0;
};

std::string CoreEncoding(const std::vector<std::uint8_t>& bytes) {
    std::string text(Base64EncodedLength(bytes.size()), '?');
    Base64EncodeBytes(bytes.data(), bytes.size(), text.data());
    return text;
}

TEST(Base64Test, EncodesBuffers) {
    EXPECT_EQ(StdString(Base64Encode(KRIBuffer())), "");
    EXPECT_EQ(StdString(Base64Encode(BufferOf("foobar"))), "Zm9vYmFy");
    const std::vector<std::uint8_t> bytes = Sample(1000);
    EXPECT_EQ(StdString(Base64Encode(BufferOf(bytes))), CoreEncoding(bytes));
}

// With a length the source encoder writes what the buffer encoder writes; without one,
// also a line break after a last line of exactly 76 characters (55 to 57 bytes on it).
TEST(Base64Test, SourceEncodersMatchTheBufferEncoder) {
    for (std::size_t n = 0; n <= 250; ++n) {
        const std::vector<std::uint8_t> bytes = Sample(n);
        const std::string expected = CoreEncoding(bytes);
        VectorSource sized(bytes);
        EXPECT_EQ(StdString(Base64EncodeSource(sized, static_cast<std::uint32_t>(n))), expected) << n;
        VectorSource unsized(bytes);
        const bool fullLastLine = n > 0 && (n - 1) % 57 + 1 >= 55;
        EXPECT_EQ(StdString(Base64EncodeSource(unsized)), expected + (fullLastLine ? "\r\n" : ""))
            << n;
    }
}

TEST(Base64Test, DecodesFromASource) {
    struct Case {
        const char* text;
        const char* bytes;
    };
    const Case cases[] = {{"QUJD", "ABC"}, {"QUI=", "AB"}, {"QQ==", "A"}, {"QUJ", ""}, {"", ""}};
    for (const Case& c : cases) {
        KRIStringSource source(c.text);
        EXPECT_EQ(BytesOf(Base64Decode(source)), BytesOf(std::string(c.bytes))) << c.text;
    }
}

// Long enough to cross the decoder's reading chunks and its buffer growth several times.
TEST(Base64Test, RoundTripThroughASource) {
    for (std::size_t n : {1, 57, 3071, 3072, 3073, 20000}) {
        const std::vector<std::uint8_t> bytes = Sample(n);
        KRIStringSource source(TextOf(CoreEncoding(bytes)));
        EXPECT_EQ(BytesOf(Base64Decode(source)), bytes) << n;
    }
}

}  // namespace
}  // namespace kri
