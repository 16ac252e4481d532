// kriPGP through the loaded module holds no block of the host's allocator between
// requests: the host may drop its allocator after 'MTrm', so nothing the module keeps
// for later (the decoding tables of DEFLATE's fixed codes, made on first use) may come
// from it.
#include <gtest/gtest.h>

#include <string>

#include "host/four_char_code.h"
#include "support/fake_host.h"
#include "support/loaded_module.h"

namespace kri {
namespace {

using test::FakeHost;
using test::LoadedModule;

// GnuPG 2.2's message of "Fixed codes compress this short text." under "memory", ZIP
// compressed (in fixed codes, as short input is), with the smallest iteration count:
// gpg --symmetric --armor --s2k-count 1024 --compress-algo zip.
constexpr char kCompressedMessage[] =
    "-----BEGIN PGP MESSAGE-----\n"
    "\n"
    "jA0ECQMC4Z6cgrK4uoj/0lwBY9saXPy5LEZBZ7EtFa7F+6/4sqPxHc5HyTFIPxv9\n"
    "DMPc35pIUmaswaxFokJ92B13FTcDVQD1YXTeWkEoyfTtlCOsjw0P3BQNMk7cwzeA\n"
    "h8c9oY28TBmKXkrbYw==\n"
    "=AJL1\n"
    "-----END PGP MESSAGE-----\n";

TEST(PgpMemory, DecryptingLeavesNoHostBlockBehind) {
    const LoadedModule module;
    FakeHost host;
    KRIRequest start = host.Request(code::kInitialize);
    ASSERT_EQ(module(start), code::kOk);
    auto& allocator = host.Allocator();
    const std::size_t live = allocator.LiveBlocks();
    for (int i = 0; i < 2; ++i) {
        FakeHost page;
        page.Tag("kriPGP")
            .Param("mode", "decryptWithPhrase")
            .Param("passPhrase", "memory")
            .Body(kCompressedMessage);
        KRIRequest request = page.Request(code::kTag);
        EXPECT_EQ(module(request), code::kOk);
        EXPECT_EQ(page.Output(), "Fixed codes compress this short text.");
        EXPECT_EQ(allocator.LiveBlocks(), live) << "request " << i;
    }
    KRIRequest stop = host.Request(code::kTerminate);
    EXPECT_EQ(module(stop), code::kOk);
    // 'MTrm' gives back even what 'MIni' kept (the action's name as the host registered it).
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

}  // namespace
}  // namespace kri
