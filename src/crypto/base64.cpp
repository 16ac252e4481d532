#include "crypto/base64.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "crypto/base64_core.h"

namespace kri {
namespace {

// Texts and buffers count their bytes in 32 bits; a result beyond that is refused like
// a request the allocator cannot serve.
std::uint32_t CheckedSize(std::size_t n) {
    if (n > INT32_MAX) throw KRIObject::MemoryAllocationFailure();
    return static_cast<std::uint32_t>(n);
}

// Reads the source kLinesPerRead lines of input at a time and encodes them with the
// bulk encoder, so a long attachment costs one read and one append per 1.2 KiB of text.
constexpr std::size_t kLinesPerRead = 16;

KRIString EncodeSource(KRIByteSource& source, std::size_t expectedLength, bool breakAfterFullLine) {
    KRIString text;
    text.Reserve(CheckedSize(Base64EncodedLength(expectedLength) + 2));
    std::uint8_t bytes[kBase64BytesPerLine * kLinesPerRead];
    char characters[(kBase64LineLength + 2) * kLinesPerRead];
    std::size_t lastLineBytes = 0;
    for (bool more = true; more;) {
        const std::uint32_t got = source.Read(bytes, sizeof bytes);
        if (got == 0) break;
        if (!text.IsEmpty()) text.Append("\r\n", 2);
        Base64EncodeBytes(bytes, got, characters);
        text.Append(characters, static_cast<std::uint32_t>(Base64EncodedLength(got)));
        lastLineBytes = (got - 1) % kBase64BytesPerLine + 1;
        more = got == sizeof bytes;
    }
    if (breakAfterFullLine && Base64EncodedLength(lastLineBytes) == kBase64LineLength)
        text.Append("\r\n", 2);
    return text;
}

// Makes room for at least n bytes, doubling the block so that a long decode copies its
// output only a few times.
void EnsureRoom(KRIBuffer& buffer, std::size_t n) {
    if (n <= buffer.Size()) return;
    const std::size_t doubled = std::max<std::size_t>(2 * std::size_t(buffer.Size()), 128);
    buffer.Resize(CheckedSize(std::max(n, doubled)), KRIBuffer::kKeep);
}

}  // namespace

KRIString Base64Encode(const KRIBuffer& data) {
    KRIString text;
    const std::uint32_t length = CheckedSize(Base64EncodedLength(data.Size()));
    if (length == 0) return text;
    Base64EncodeBytes(data.Data(), data.Size(), text.GetBuffer(length));
    text.ReleaseBuffer(static_cast<std::int32_t>(length));
    return text;
}

KRIString Base64EncodeSource(KRIByteSource& source, std::uint32_t length) {
    return EncodeSource(source, length, false);
}

KRIString Base64EncodeSource(KRIByteSource& source) { return EncodeSource(source, 0, true); }

KRIBuffer Base64Decode(KRIByteSource& source) {
    KRIBuffer bytes;
    std::size_t used = 0;
    Base64Decoder decoder;
    std::uint8_t chunk[4096];
    std::size_t n;
    do {
        n = source.Read(chunk, sizeof chunk);
        EnsureRoom(bytes, used + Base64DecodedCapacity(n + 3));
        used += decoder.Feed(chunk, n, bytes.Data() + used);
    } while (n == sizeof chunk);
    bytes.Resize(static_cast<std::uint32_t>(used));
    return bytes;
}

}  // namespace kri
