// libFuzzer target for the message reader of current OpenPGP messages. The first byte
// chooses what the rest is:
//   even: a message's packets, read whole with the pass phrase "fuzz" (armored first, so
//         the checksum passes). The coded counts of iterated string-to-key specifiers in
//         session-key packets are lowered to the smallest first, so that inputs spend
//         their time in the reader rather than in 65 MB of hashing;
//   odd:  the packets inside integrity-protected data (compressed, literal, signatures).
// Beyond crashes, hangs and reads outside a buffer, it checks what must hold:
//   - a read that fails leaves no result, and a read gives the same outcome twice;
//   - inner content never passes the output limit, unless the input holds it uncompressed;
//   - content read from the inner packets reads back the same from its own literal packet.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "crypto/armor.h"
#include "crypto/pgp_content.h"
#include "crypto/pgp_message.h"
#include "crypto/pgp_packets.h"

namespace {

constexpr std::size_t kLimit = 1 << 20;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

bool Same(const KRIBuffer& a, const KRIBuffer& b) {
    return a.Size() == b.Size() &&
           (a.Size() == 0 || std::memcmp(a.Data(), b.Data(), a.Size()) == 0);
}

// The count byte of each session-key packet with specifier 3 set to 0, walking the
// packets as the reader does (an indeterminate length before tag 18 skips the header
// only). A partial body's count is found in its first chunk.
void LowerCounts(KRIBuffer& packets) {
    std::size_t position = 0;
    kri::PacketHeader header;
    while (kri::ReadHeader(packets.Data(), packets.Size(), position, header)) {
        if (header.form == kri::BodyForm::kIndeterminate && header.tag != kri::kTagProtectedData) {
            position += header.size;
            continue;
        }
        std::uint8_t* body = packets.Data() + position + header.size;
        const bool heldWhole = header.form != kri::BodyForm::kIndeterminate &&
                               header.length <= packets.Size() - position - header.size;
        if (header.tag == kri::kTagSessionKey && heldWhole && header.length >= 13 &&
            body[2] == kri::kS2kIteratedSalted) {
            body[12] = 0;
        }
        KRIBuffer skipped;
        if (!kri::ReadBody(packets.Data(), packets.Size(), position, header, skipped)) break;
    }
}

void ReadMessage(KRIBuffer packets) {
    LowerCounts(packets);
    const KRIString armored = kri::ArmorWrite(packets, kri::kArmorMessage, "");
    kri::PgpReadOptions options;
    options.outputLimit = kLimit;
    KRIBuffer first, second;
    const kri::PgpReadOutcome a = kri::PgpRead(armored, "fuzz", options, first);
    const kri::PgpReadOutcome b = kri::PgpRead(armored, "fuzz", options, second);
    Require(a.status == b.status && a.algorithm == b.algorithm && Same(first, second));
    if (a.status != kri::PgpReadStatus::kOk) Require(first.Size() == 0);
}

void ReadInner(const KRIBuffer& packets) {
    KRIBuffer content;
    std::uint8_t algorithm = 0;
    const kri::ContentStatus status =
        kri::ReadContent(packets.Data(), packets.Size(), kLimit, content, algorithm);
    if (status != kri::ContentStatus::kOk) return;
    Require(content.Size() <= (kLimit > packets.Size() ? kLimit : packets.Size()));
    const KRIBuffer literal = kri::LiteralPacket(content.Data(), content.Size());
    KRIBuffer again;
    Require(kri::ReadContent(literal.Data(), literal.Size(), kLimit, again, algorithm) ==
            kri::ContentStatus::kOk);
    Require(Same(again, content));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > UINT32_MAX) return 0;
    KRIBuffer rest(static_cast<std::uint32_t>(size - 1));
    if (size > 1) std::memcpy(rest.Data(), data + 1, size - 1);
    if (data[0] & 1) {
        ReadInner(rest);
    } else {
        ReadMessage(rest);
    }
    return 0;
}
