// Composing one message with a 100 KiB attachment: the Base64 attachment part and the
// whole dot-stuffed message text, as a mail thread builds them before it connects.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "foundation/byte_source.h"
#include "mail/attachment_part.h"
#include "mail/message_text.h"

namespace {

KRIString RandomBytes(std::uint32_t n) {
    std::mt19937 generator(7);
    KRIString bytes;
    // No NUL bytes: the string source ends at the first one.
    for (std::uint32_t i = 0; i < n; ++i) bytes += char(1 + generator() % 255);
    return bytes;
}

void ComposeWithAttachment(benchmark::State& state) {
    const KRIString attachment = RandomBytes(100 * 1024);
    KRIMailFields fields;
    fields.subject = "Benchmark";
    fields.from = "bench@example.test";
    fields.to = "sink@example.test";
    fields.message = "A message with an attachment.";
    for (auto _ : state) {
        KRIStringSource source(attachment);
        fields.attachmentPart =
            kri::AttachmentPart(source, "attachment.bin", std::int32_t(attachment.Length()));
        benchmark::DoNotOptimize(kri::ComposeNewMessage(fields, "Thu, 05 Jul 2001 14:03:09 GMT"));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * attachment.Length());
}
BENCHMARK(ComposeWithAttachment)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
