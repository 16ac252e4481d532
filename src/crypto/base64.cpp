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

// Reads the source one line of input at a time and encodes each line with the bulk
// encoder, so a long attachment costs one append per 76 characters.
KRIString EncodeSource(KRIByteSource& source, std::size_t expectedLength, bool breakAfterFullLine) {
    KRIString text;
    text.Reserve(CheckedSize(Base64EncodedLength(expectedLength) + 2));
    bool moreLines = false;        // the last line read took a whole line of input
    std::size_t lineCharacters = 0;  // the length of the last line written
    for (;;) {
        std::uint8_t line[kBase64BytesPerLine];
        std::size_t count = 0;
        while (count < sizeof line && source.Next(line[count])) ++count;
        if (count == 0) break;
        if (moreLines) text.Append("\r\n", 2);
        char characters[kBase64LineLength];
        Base64EncodeBytes(line, count, characters);
        lineCharacters = Base64EncodedLength(count);
        text.Append(characters, static_cast<std::uint32_t>(lineCharacters));
        moreLines = count == sizeof line;
        if (!moreLines) break;
    }
    if (breakAfterFullLine && lineCharacters == kBase64LineLength) text.Append("\r\n", 2);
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
        n = 0;
        while (n < sizeof chunk && source.Next(chunk[n])) ++n;
        EnsureRoom(bytes, used + Base64DecodedCapacity(n + 3));
        used += decoder.Feed(chunk, n, bytes.Data() + used);
    } while (n == sizeof chunk);
    bytes.Resize(static_cast<std::uint32_t>(used));
    return bytes;
}

}  // namespace kri
