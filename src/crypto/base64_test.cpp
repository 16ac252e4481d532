#include "crypto/base64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "crypto/base64_core.h"
#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::BufferOf;
using testing::BytesOf;
using testing::Sample;
using testing::StdString;
using testing::TextOf;

// A source over bytes that may hold NUL, unlike a string source; it reads in bulk only
// when asked to, through the byte source's own Read otherwise.
class VectorSource final : public KRIByteSource {
 public:
    VectorSource(std::vector<std::uint8_t> bytes, bool bulk)
        : bytes_(std::move(bytes)), bulk_(bulk) {}
    bool Next(std::uint8_t& byte) override {
        if (next_ == bytes_.size()) return false;
        byte = bytes_[next_++];
        return true;
    }
    std::uint32_t Read(std::uint8_t* out, std::uint32_t count) override {
        if (!bulk_) return KRIByteSource::Read(out, count);
        const auto n =
            static_cast<std::uint32_t>(std::min<std::size_t>(count, bytes_.size() - next_));
        std::copy_n(bytes_.data() + next_, n, out);
        next_ += n;
        return n;
    }

 private:
    std::vector<std::uint8_t> bytes_;
    bool bulk_;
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
// The lengths cross the encoder's reads of 16 lines (912 bytes) and their ends, with
// sources that read a byte at a time and in bulk.
TEST(Base64Test, SourceEncodersMatchTheBufferEncoder) {
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 250; ++n) lengths.push_back(n);
    for (std::size_t n : {854, 855, 911, 912, 913, 1823, 1824, 1825, 1826, 5000})
        lengths.push_back(n);
    for (bool bulk : {false, true}) {
        for (std::size_t n : lengths) {
            const std::vector<std::uint8_t> bytes = Sample(n);
            const std::string expected = CoreEncoding(bytes);
            VectorSource sized(bytes, bulk);
            EXPECT_EQ(StdString(Base64EncodeSource(sized, static_cast<std::uint32_t>(n))), expected)
                << n;
            VectorSource unsized(bytes, bulk);
            const bool fullLastLine = n > 0 && (n - 1) % 57 + 1 >= 55;
            EXPECT_EQ(StdString(Base64EncodeSource(unsized)),
                      expected + (fullLastLine ? "\r\n" : ""))
                << n << (bulk ? " in bulk" : " byte by byte");
        }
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
