#include "crypto/digest_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crypto/sha1.h"
#include "crypto/sha256.h"
#include "crypto/sha512.h"
#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::Sample;
using testing::ToHex;

// The digest of input fed in pieces at the given cut points, by each context the module
// has.
template <typename Context>
std::string InPieces(Context context, const std::vector<std::uint8_t>& input,
                     std::vector<std::size_t> cuts) {
    std::size_t from = 0;
    cuts.push_back(input.size());
    for (std::size_t cut : cuts) {
        context.Update(input.data() + from, cut - from);
        from = cut;
    }
    std::uint8_t digest[64] = {};
    context.Finish(digest);
    return ToHex(digest, sizeof digest);
}

// Incremental equals one call at every split of a three-block input, and for a split in
// three around each block boundary.
template <typename Context>
void ExpectEverySplitAgrees(const Context& fresh, std::size_t blockSize) {
    const std::vector<std::uint8_t> input = Sample(3 * blockSize + 5);
    const std::string whole = InPieces(fresh, input, {});
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
        ASSERT_EQ(InPieces(fresh, input, {cut}), whole) << "cut at " << cut;
    }
    for (std::size_t cut = 1; cut + 1 < input.size(); ++cut) {
        ASSERT_EQ(InPieces(fresh, input, {cut - 1, cut + 1}), whole) << "cuts around " << cut;
    }
}

TEST(DigestContextTest, IncrementalEqualsOneCallAtEverySplit) {
    ExpectEverySplitAgrees(Sha1Context(), 64);
    ExpectEverySplitAgrees(Sha256Context(), 64);
    ExpectEverySplitAgrees(Sha256Context(Sha256Context::Variant::kSha224), 64);
    ExpectEverySplitAgrees(Sha512Context(), 128);
    ExpectEverySplitAgrees(Sha512Context(Sha512Context::Variant::kSha384), 128);
}

}  // namespace
}  // namespace kri
