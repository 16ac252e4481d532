/*
 * Runs Inflate, InflateZlib and Adler32 over short streams given in hex, over streams from the
 * tests' own encoders and, outside Windows, over streams that a Python script writes. InflateOf
 * makes one raw call and returns its status, output and consumed count together, and the
 * table-driven tests loop over named cases so that a mismatch prints the name. The tests share
 * constants and helpers but no changing state, so their order does not matter. The peer test needs
 * python3 on the path.
 */
#include "crypto/inflate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "crypto/deflate_test_streams.h"
#include "crypto/zlib_stream.h"
#include "foundation/test_bytes.h"
#include "platform/test_folder.h"

namespace kri {
namespace {

using testing::BytesOf;
using testing::FromHex;
using Bytes = std::vector<std::uint8_t>;

// The peer test cuts its text input to exactly this many bytes, so those streams fill the limit to
// the last byte; a smaller value would turn them into kTooLarge.
constexpr std::size_t kLimit = 1 << 20;

struct Inflated {
    InflateStatus status;
    Bytes out;
    // Stays 0 when the stream fails, because Inflate sets it only after the final block.
    std::size_t consumed = 0;
};

// The buffer starts with other bytes, so output that was appended instead of replaced would show
// in the comparison. An empty input is fine even if its data() is null: Refill reads nothing from
// it and supplies counted zero bytes instead.
Inflated InflateOf(const Bytes& in, std::size_t limit = kLimit) {
    KRIBuffer out = testing::BufferOf(std::string("old content"));
    Inflated result;
    result.status = Inflate(in.data(), in.size(), limit, out, result.consumed);
    result.out = BytesOf(out);
    return result;
}

std::string Repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// Streams written by Python's zlib module (zlib 1.2.13, raw DEFLATE, window bits -15) and
// by hand from RFC 1951 section 3.2 (the fixed-code streams).
TEST(InflateTest, KnownStreams) {
    struct Case {
        const char* name;
        const char* stream;
        std::string expected;
    };
    // Between them the cases take every valid block type. Distance 1 goes through the memset
    // branch of Copy, 300 equal bytes exceed the longest match of 258, and the last case checks
    // that decoding resumes at the right byte after Stored has emptied the bit buffer.
    const Case cases[] = {
        {"empty, fixed code", "0300", ""},
        {"stored block", "010500FAFF68656C6C6F", "hello"},
        {"fixed code with matches", "4B4C4A4E444500", "abcabcabcabcabcabc"},
        {"fixed code, distance 1", "4B040200", "aaaa"},
        {"run lengths", "4B1C05440300", std::string(300, 'a')},
        {"dynamic code",
         "B5CBC70180201005D1567E05D4E2C10640490656B250BDDB84E779B33A8D58FD764225EA01865E1CF57E32A8E"
         "984C2F99273602"
         "72BB0FE8617C9EE1E508CBA2F0EC637CD69EA80CBC74A895F9BC507",
         Repeated("The quick brown fox jumps over the lazy dog. ", 3) +
             "Pack my box with five dozen liquor jugs."},
        {"stored, then fixed",
         "000300FCFF616263"
         "4B4C4A0600",
         "abcabc"},
    };
    for (const Case& c : cases) {
        const Bytes stream = FromHex(c.stream);
        const Inflated result = InflateOf(stream);
        EXPECT_EQ(result.status, InflateStatus::kOk) << c.name;
        EXPECT_EQ(result.out, BytesOf(c.expected)) << c.name;
        // Refill loads ahead, so Run has to give back the whole bytes it still holds. For the
        // empty fixed-code stream, 2 real and 6 phantom bytes make 64 bits; the header takes 3 and
        // the end-of-block code 7, which leaves 54. That is 6 whole bytes, all phantom, so
        // consumed is 2.
        EXPECT_EQ(result.consumed, stream.size()) << c.name;
    }
}

TEST(InflateTest, BytesAfterTheFinalBlockAreNotRead) {
    const Inflated result = InflateOf(FromHex("010500FAFF68656C6C6F DEADBEEF"));
    EXPECT_EQ(result.status, InflateStatus::kOk);
    EXPECT_EQ(result.out, BytesOf("hello"));
    // One byte of header bits, 4 of length and complement, 5 of content. The first refill has
    // already moved 7 bytes ahead; after the header and padding 6 of them are still held, so
    // Stored steps back to position 1 and ends at 10.
    EXPECT_EQ(result.consumed, 10u);
}

// Written by hand; Python's zlib refuses each with the reason in the name.
TEST(InflateTest, DamagedStreams) {
    struct Case {
        const char* name;
        const char* stream;
    };
    // Each stream is meant to reach a different check. The fixed tables assign code words to
    // length symbol 286 and distance symbol 30 too, so these decode to a kInvalid entry. Where
    // input runs out, the zero bytes from Refill may still look like a block: after "no final
    // block" they read as another stored block, which is refused because fewer bytes are held than
    // were made up.
    const Case cases[] = {
        {"nothing", ""},
        {"reserved block type", "07"},
        {"stored length check", "010500FAFE68656C6C6F"},
        {"stored block cut short", "010500FAFF6865"},
        {"stored header cut short", "010500"},
        {"no final block", "000000FFFF"},
        {"distance before the start", "030200"},
        {"distance code 30", "4B043E00"},
        {"literal/length code 286", "1B03"},
        {"end of block missing", "4B04"},
        {"over-subscribed code-length code", "05E09324499224499200"},
        {"repeat with nothing before", "05E02501000000002008"},
        {"repeat past the end", "05E025010000000020FCFF3F00"},
        {"no end-of-block code", "05E025010000000020FCBF0D"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InflateOf(FromHex(c.stream)).status, InflateStatus::kDamaged) << c.name;
}

// A stream cut anywhere is damaged, never read past its end.
TEST(InflateTest, EveryTruncationIsDamaged) {
    const Bytes stream = FromHex(
        "B5CBC70180201005D1567E05D4E2C10640490656B250BDDB84E779B33A8D58FD764225EA01865E1CF57E32A8E9"
        "84C2F99273602"
        "72BB0FE8617C9EE1E508CBA2F0EC637CD69EA80CBC74A895F9BC507");
    // This is the dynamic-code stream of KnownStreams, which decodes when whole, so n stops one
    // short of the full size. Even the longest cut must fail: the last byte holds bits the stream
    // needs, and taking them from a phantom byte makes Overrun true.
    for (std::size_t n = 0; n < stream.size(); ++n) {
        const Bytes cut(stream.begin(), stream.begin() + n);
        EXPECT_EQ(InflateOf(cut).status, InflateStatus::kDamaged) << "cut at " << n;
    }
}

// 1 + 258 * 4064 bytes of zeros from 6.6 KB: within the limit exactly, and one byte past
// a limit that is one byte short.
TEST(InflateTest, OutputIsBoundedByTheLimit) {
    const Bytes bomb = testing::ZeroBomb(4064);
    const std::size_t size = 1 + 258 * 4064;
    const Inflated exact = InflateOf(bomb, size);
    EXPECT_EQ(exact.status, InflateStatus::kOk);
    EXPECT_EQ(exact.out, Bytes(size, 0));
    const Inflated over = InflateOf(bomb, size - 1);
    EXPECT_EQ(over.status, InflateStatus::kTooLarge);
    // Reserve refuses a match as a whole, so the output ends before the match that would not fit
    // and may be well short of the limit.
    EXPECT_LE(over.out.size(), size - 1);
    const Bytes stored = FromHex("010500FAFF68656C6C6F");
    // Reserve compares with a strict "greater than": 5 bytes are refused at limit 4 and accepted
    // at limit 5.
    EXPECT_EQ(InflateOf(stored, 4).status, InflateStatus::kTooLarge);
    EXPECT_EQ(InflateOf(stored, 5).status, InflateStatus::kOk);
    // Codes calls Reserve only when the buffer lacks room, so the limit holds because the capacity
    // never exceeds limit + 8. Here that is 25, and a match that brings the output to 18 bytes
    // needs 26, so Reserve is asked and refuses.
    EXPECT_EQ(InflateOf(FromHex("4B4C4A4E444500"), 17).status, InflateStatus::kTooLarge)
        << "in a match";
}

// The tests' own repeat encoder, which the bomb messages are built with, gives back its
// input: a bomb of 1 MiB compressed once more to about 80 bytes.
TEST(InflateTest, RepeatEncodedBombInflatesTwice) {
    const Bytes bomb = testing::ZeroBomb(4064);
    const Bytes twice = testing::DeflateRepeats(bomb, 13);
    EXPECT_LT(twice.size(), 100u);
    const Inflated once = InflateOf(twice);
    ASSERT_EQ(once.status, InflateStatus::kOk);
    EXPECT_EQ(once.out, bomb);
    // The text repeats every 9 bytes until the X, which must survive between the repeats on both
    // sides of it.
    const Bytes text = BytesOf(std::string("abcdefgh abcdefgh abcdefgh abcdefghXabcdefgh"));
    EXPECT_EQ(InflateOf(testing::DeflateRepeats(text, 9)).out, text);
}

// The checksum of nothing, the often-quoted 0x11E60398 of "Wikipedia", and a long input,
// whose sums are reduced in runs, against byte-at-a-time continuation.
TEST(ZlibStreamTest, Adler32) {
    EXPECT_EQ(Adler32(1, nullptr, 0), 1u);
    const std::string wikipedia = "Wikipedia";
    EXPECT_EQ(Adler32(1, reinterpret_cast<const std::uint8_t*>(wikipedia.data()), wikipedia.size()),
              0x11E60398u);
    // The largest byte value makes the sums grow fastest. Without reduction the second sum would
    // reach about 1.3 * 10^12, far beyond 32 bits, so a run that is too long gives a different
    // result from the loop, which passes the checksum back in after each byte.
    const Bytes ones(100000, 0xFF);
    std::uint32_t stepwise = 1;
    for (std::uint8_t byte : ones) stepwise = Adler32(stepwise, &byte, 1);
    EXPECT_EQ(Adler32(1, ones.data(), ones.size()), stepwise);
}

// Python's zlib.compress (default level) and changed copies of its output.
TEST(ZlibStreamTest, Streams) {
    struct Case {
        const char* name;
        const char* stream;
        InflateStatus status;
        std::string expected;
    };
    // The two header bytes, read as a big-endian number, must be a multiple of 31. 0x789D is not,
    // but 0x7709 (31 * 983) and 0x78BB (31 * 997) are, so those two cases can fail only for their
    // method and dictionary bit, not for the check bits.
    const Case cases[] = {
        {"hello", "789CCB48CDC9C9D751A8CAC94C020018B20412", InflateStatus::kOk, "hello, zlib"},
        {"empty", "789C030000000001", InflateStatus::kOk, ""},
        {"checksum changed", "789CCB48CDC9C9D751A8CAC94C020018B20413", InflateStatus::kDamaged, ""},
        {"checksum cut short", "789CCB48CDC9C9D751A8CAC94C020018B204", InflateStatus::kDamaged, ""},
        {"header check bits", "789DCB48CDC9C9D751A8CAC94C020018B20412", InflateStatus::kDamaged,
         ""},
        {"method 7", "7709CB48CDC9C9D751A8CAC94C020018B20412", InflateStatus::kDamaged, ""},
        {"preset dictionary", "78BBCB48CDC9C9D751A8CAC94C020018B20412", InflateStatus::kDamaged,
         ""},
        {"header only", "789C", InflateStatus::kDamaged, ""},
    };
    for (const Case& c : cases) {
        const Bytes stream = FromHex(c.stream);
        KRIBuffer out;
        EXPECT_EQ(InflateZlib(stream.data(), stream.size(), kLimit, out), c.status) << c.name;
        // Damaged cases are judged by status alone; their empty expected text says nothing about
        // what out holds.
        if (c.status == InflateStatus::kOk) {
            EXPECT_EQ(BytesOf(out), BytesOf(c.expected)) << c.name;
        }
    }
}

#if !defined(_WIN32)
// Python's zlib module as the peer: text, random bytes and zeros of several sizes, at
// every level and strategy it has, in both the raw and the wrapped form, each inflated
// to exactly its input.
TEST(InflatePeerTest, StreamsOfZlibAtEveryLevelAndStrategy) {
    const platform::TestFolder folder;
    ASSERT_TRUE(folder.IsMade());
    // The fixed seed keeps the inputs repeatable. 70000 random bytes are more than one stored
    // block can carry (65535), so level 0 has to write several. The kinds must contain no dash,
    // since the loop below finds the input by cutting the stream's name at the first one:
    // "text-6-rle-raw" belongs to "text".
    const std::string script = R"(
import os, random, sys, zlib
folder = sys.argv[1]
rng = random.Random(1950)
words = (b"inflate deflate window match literal distance length code block stored fixed "
         b"dynamic ").split()
inputs = {
    "text": b" ".join(rng.choice(words) for _ in range(200000))[:1 << 20],
    "random": bytes(rng.getrandbits(8) for _ in range(70000)),
    "zeros": bytes(300000),
    "one": b"x",
    "empty": b"",
}
strategies = {"default": zlib.Z_DEFAULT_STRATEGY, "filtered": zlib.Z_FILTERED,
              "huffman": zlib.Z_HUFFMAN_ONLY, "rle": zlib.Z_RLE, "fixed": zlib.Z_FIXED}
names = []
for kind, data in inputs.items():
    open(os.path.join(folder, kind), "wb").write(data)
    for level in (0, 1, 6, 9):
        for sname, strategy in strategies.items():
            for form, wbits in (("raw", -15), ("zlib", 15)):
                c = zlib.compressobj(level, zlib.DEFLATED, wbits, 9, strategy)
                name = "%s-%d-%s-%s" % (kind, level, sname, form)
                open(os.path.join(folder, name), "wb").write(c.compress(data) + c.flush())
                names.append(name)
open(os.path.join(folder, "list"), "w").write("\n".join(names))
)";
    folder.Write("make.py", script);
    ASSERT_EQ(
        std::system(("python3 '" + folder.Path("make.py") + "' '" + folder.Path() + "'").c_str()),
        0);
    std::istringstream list(folder.Read("list"));
    int cases = 0;
    for (std::string name; std::getline(list, name); ++cases) {
        const Bytes expected = BytesOf(folder.Read(name.substr(0, name.find('-'))));
        const Bytes stream = BytesOf(folder.Read(name));
        KRIBuffer out;
        InflateStatus status;
        if (name.ends_with("-zlib")) {
            status = InflateZlib(stream.data(), stream.size(), kLimit, out);
        } else {
            // Only the raw form is checked for consumed, as InflateZlib does not report it.
            std::size_t consumed = 0;
            status = Inflate(stream.data(), stream.size(), kLimit, out, consumed);
            EXPECT_EQ(consumed, stream.size()) << name;
        }
        EXPECT_EQ(status, InflateStatus::kOk) << name;
        EXPECT_TRUE(BytesOf(out) == expected) << name;
    }
    // Without this count, an empty or short list would pass with few or no comparisons: 5 inputs,
    // 4 levels, 5 strategies and 2 forms make 200.
    EXPECT_EQ(cases, 5 * 4 * 5 * 2);
}
#endif

}  // namespace
}  // namespace kri
