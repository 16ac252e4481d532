/*
 * Turns packet bytes into a header and a body, and a body length back into header bytes.
 * ReadHeader decodes the tag and the first length; ReadBody takes that header with the same
 * position and follows a chain of partial lengths through ReadNewLength. NewHeaderSize and
 * WriteNewHeader switch forms at the same lengths, so a caller can reserve the room before
 * writing. ReadPacketHeader narrows ReadHeader to fixed and indeterminate headers. ReadBody and
 * ReadPacketHeader move position only on success.
 */
#include "crypto/pgp_packets.h"

#include <cstring>

#include "crypto/byte_order.h"

namespace kri {
namespace {

// A new-format body length at p (section 4.2.2): one byte below 192, two bytes from 192
// to 223, 255 and four bytes, or a partial length 2^(b & 31) from 224 to 254. Returns the
// bytes it takes, or 0 when they run past available.
std::uint32_t ReadNewLength(const std::uint8_t* p, std::size_t available, std::uint32_t& length,
                            bool& partial) {
    if (available < 1) return 0;
    const std::uint8_t b1 = p[0];
    partial = false;
    if (b1 < 192) {
        length = b1;
        return 1;
    }
    if (b1 <= 223) {
        if (available < 2) return 0;
        // Starts where the one-byte form stops: C1 02 gives (1 << 8) + 2 + 192 = 450, and the
        // range is 192 to 8383.
        length = ((b1 - 192u) << 8) + p[1] + 192u;
        return 2;
    }
    if (b1 == 255) {
        if (available < 5) return 0;
        length = LoadBigEndian32(p + 1);
        return 5;
    }
    // Only 224 to 254 get here, so the shift is 0 to 30 and a chunk holds at most 2^30 bytes.
    length = 1u << (b1 & 31);
    partial = true;
    return 1;
}

// The tag as the seed's reader knows it: 0 to 14 and 60 to 63, anything else 0.
std::uint8_t KnownTag(std::uint32_t tag) {
    return static_cast<std::uint8_t>((tag <= 14 || (tag >= 60 && tag <= 63)) ? tag : kTagReserved);
}

}  // namespace

bool ReadHeader(const std::uint8_t* data, std::size_t size, std::size_t position,
                PacketHeader& header) {
    if (position >= size) return false;
    const std::uint8_t* p = data + position;
    const std::size_t available = size - position;
    const std::uint8_t h = p[0];
    // Filled apart from header, which therefore keeps its old contents on a false return.
    PacketHeader read;
    if ((h & 0xC0) == 0xC0) {
        bool partial = false;
        const std::uint32_t lengthBytes = ReadNewLength(p + 1, available - 1, read.length, partial);
        if (lengthBytes == 0) return false;
        read.tag = h & 0x3F;
        read.form = partial ? BodyForm::kPartial : BodyForm::kFixed;
        read.size = 1 + lengthBytes;
    } else if (h & 0x80) {
        // Old format (section 4.2.1): the low two bits give the size of the length field.
        static constexpr std::uint32_t kLengthBytes[4] = {1, 2, 4, 0};
        const std::uint32_t n = kLengthBytes[h & 3];
        if (available < 1 + n) return false;
        // For the indeterminate form n is 0 and length keeps its 0. A5 01 02 has n = 2 and gives
        // length 0x0102, tag 9.
        for (std::uint32_t i = 0; i < n; ++i) read.length = (read.length << 8) | p[1 + i];
        read.tag = (h >> 2) & 0x0F;
        read.form = (h & 3) == 3 ? BodyForm::kIndeterminate : BodyForm::kFixed;
        read.size = 1 + n;
    } else {
        return false;
    }
    header = read;
    return true;
}

bool ReadBody(const std::uint8_t* data, std::size_t size, std::size_t& position,
              const PacketHeader& header, KRIBuffer& body) {
    // The header must have been read at this same position: then at is no further than size, and
    // size - at cannot wrap.
    std::size_t at = position + header.size;
    if (header.form == BodyForm::kIndeterminate) {
        body.Resize(static_cast<std::uint32_t>(size - at));
        if (size > at) std::memcpy(body.Data(), data + at, size - at);
        position = size;
        return true;
    }
    // The chunks are measured first, then copied into one block.
    std::uint64_t total = 0;
    std::uint32_t length = header.length;
    bool partial = header.form == BodyForm::kPartial;
    for (;;) {
        // Compared with what is left, not as at + length, which could wrap where size_t has 32
        // bits.
        if (length > size - at) return false;
        total += length;
        at += length;
        if (!partial) break;
        const std::uint32_t lengthBytes = ReadNewLength(data + at, size - at, length, partial);
        if (lengthBytes == 0) return false;
        at += lengthBytes;
    }
    if (total > UINT32_MAX) return false;
    body.Resize(static_cast<std::uint32_t>(total));
    std::uint8_t* out = body.Data();
    at = position + header.size;
    length = header.length;
    partial = header.form == BodyForm::kPartial;
    for (;;) {
        if (length > 0) std::memcpy(out, data + at, length);
        out += length;
        at += length;
        if (!partial) break;
        // The first pass has already accepted each of these lengths, so the result needs no check
        // for 0.
        at += ReadNewLength(data + at, size - at, length, partial);
    }
    position = at;
    return true;
}

std::uint32_t NewHeaderSize(std::uint32_t length) {
    // 8384 = 192 + 32 * 256 is the first length the two-byte form cannot hold.
    return length < 192 ? 2 : length < 8384 ? 3 : 6;
}

// out needs NewHeaderSize(length) bytes, and tag must stay below 64, since its bits are merged
// with the two marker bits.
std::uint8_t* WriteNewHeader(std::uint8_t* out, std::uint8_t tag, std::uint32_t length) {
    *out++ = static_cast<std::uint8_t>(0xC0 | tag);
    if (length < 192) {
        *out++ = static_cast<std::uint8_t>(length);
    } else if (length < 8384) {
        // 8383 leaves 8191 = 0x1FFF, written as 192 + 31 = DF and then FF.
        const std::uint32_t rest = length - 192;
        *out++ = static_cast<std::uint8_t>(192 + (rest >> 8));
        *out++ = static_cast<std::uint8_t>(rest);
    } else {
        *out++ = 255;
        StoreBigEndian32(out, length);
        out += 4;
    }
    return out;
}

std::uint32_t ReadPacketHeader(const KRIBuffer& data, std::uint32_t& position, std::uint8_t& tag,
                               std::uint32_t& length) {
    PacketHeader header;
    // On this return tag, length and position are all left as the caller had them.
    if (!ReadHeader(data.Data(), data.Size(), position, header) ||
        header.form == BodyForm::kPartial)
        return 0;
    tag = KnownTag(header.tag);
    length = header.length;
    position += header.size;
    return header.size;
}

}  // namespace kri
