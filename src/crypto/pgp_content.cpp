/*
 * Reads packets down to the literal data and builds such a packet for the way out. ReadContent
 * hands over to a ContentReader, whose Walk goes through one sequence of packets and whose
 * Decompress opens a compressed one and calls Walk again on the result. The two recurse into each
 * other with a depth count, while the flag for a literal already found is shared by all levels.
 * The first status other than kOk ends the whole walk.
 */
#include "crypto/pgp_content.h"

#include <cstring>

#include "crypto/inflate.h"
#include "crypto/pgp_packets.h"
#include "crypto/zlib_stream.h"

namespace kri {
namespace {

// The literal packet's body (section 5.9): format, name length and name, 4-byte date,
// then the data.
bool TakeLiteral(const KRIBuffer& body, KRIBuffer& content) {
    if (body.Size() < 2) return false;
    // The name length is one byte, so dataStart is at most 2 + 255 + 4 = 261 and cannot overflow.
    // A body of exactly dataStart bytes is valid and gives empty content.
    const std::uint32_t dataStart = 2u + body.ByteAt(1) + 4u;
    if (dataStart > body.Size()) return false;
    content.Resize(body.Size() - dataStart);
    if (content.Size() > 0) std::memcpy(content.Data(), body.Data() + dataStart, content.Size());
    return true;
}

// Serves one Read: found_ is not reset, and the references must outlive the object.
class ContentReader {
 public:
    ContentReader(std::size_t limit, KRIBuffer& content, std::uint8_t& algorithm)
        : limit_(limit), content_(content), algorithm_(algorithm) {}

    ContentStatus Read(const std::uint8_t* data, std::size_t size) {
        const ContentStatus status = Walk(data, size, 0);
        // A well-formed sequence without a literal packet, an empty input among them, still counts
        // as damaged.
        if (status == ContentStatus::kOk && !found_) return ContentStatus::kDamaged;
        return status;
    }

 private:
    ContentStatus Walk(const std::uint8_t* data, std::size_t size, int depth) {
        // The loop has no step of its own; reading the header and the body moves position to the
        // next packet.
        for (std::size_t position = 0; position < size;) {
            PacketHeader header;
            KRIBuffer body;
            if (!ReadHeader(data, size, position, header) ||
                !ReadBody(data, size, position, header, body)) {
                return ContentStatus::kDamaged;
            }
            ContentStatus status = ContentStatus::kOk;
            switch (header.tag) {
                case kTagCompressed: status = Decompress(body, depth); break;
                case kTagLiteralData:
                    // found_ spans all levels, so a second literal is refused even when it sits in
                    // another compressed packet. As the walk goes on after the first, content may
                    // already be filled when a later packet makes the result kDamaged; use it only
                    // on kOk.
                    if (found_ || !TakeLiteral(body, content_)) return ContentStatus::kDamaged;
                    found_ = true;
                    break;
                case kTagSignature:
                case kTagOnePassSignature:
                case kTagMarker: break;
                default: return ContentStatus::kDamaged;
            }
            if (status != ContentStatus::kOk) return status;
        }
        return ContentStatus::kOk;
    }

    // A compressed packet's body (section 5.6): the algorithm, then the compressed packets.
    ContentStatus Decompress(const KRIBuffer& body, int depth) {
        // The top level has depth 0, so compressed packets at depths 0 and 1 are opened and one at
        // depth 2 is refused. The size test protects the read of the algorithm byte and the
        // subtraction below.
        if (depth >= kMaxCompressionDepth || body.Size() < 1) return ContentStatus::kDamaged;
        const std::uint8_t algorithm = body.ByteAt(0);
        const std::uint8_t* compressed = body.Data() + 1;
        const std::size_t size = body.Size() - 1;
        // Stored packets do not grow, so no limit applies, but they count towards the depth like
        // the others.
        if (algorithm == kCompressionNone) return Walk(compressed, size, depth + 1);
        KRIBuffer packets;
        InflateStatus status;
        if (algorithm == kCompressionZip) {
            std::size_t consumed = 0;
            status = Inflate(compressed, size, limit_, packets, consumed);
        } else if (algorithm == kCompressionZlib) {
            status = InflateZlib(compressed, size, limit_, packets);
        } else {
            algorithm_ = algorithm;
            return ContentStatus::kUnsupportedCompression;
        }
        if (status == InflateStatus::kTooLarge) return ContentStatus::kTooLarge;
        if (status != InflateStatus::kOk) return ContentStatus::kDamaged;
        return Walk(packets.Data(), packets.Size(), depth + 1);
    }

    std::size_t limit_;
    KRIBuffer& content_;
    std::uint8_t& algorithm_;
    bool found_ = false;
};

}  // namespace

ContentStatus ReadContent(const std::uint8_t* data, std::size_t size, std::size_t limit,
                          KRIBuffer& content, std::uint8_t& algorithm) {
    return ContentReader(limit, content, algorithm).Read(data, size);
}

KRIBuffer LiteralPacket(const std::uint8_t* content, std::size_t size) {
    constexpr std::uint32_t kFields = 6;  // 'b', an empty name, a zero date
    // The second 6 leaves room for the longest header, a tag byte and a five-byte length, so
    // header and body together still fit in 32 bits. The test must precede the narrowing cast.
    if (size > UINT32_MAX - kFields - 6) throw KRIObject::MemoryAllocationFailure();
    const std::uint32_t bodySize = static_cast<std::uint32_t>(size) + kFields;
    // The zero fill supplies the name length and the date; only the format byte and the data are
    // written. Five bytes of content make a body of 11.
    KRIBuffer packet(NewHeaderSize(bodySize) + bodySize, KRIBuffer::kZero);
    std::uint8_t* p = WriteNewHeader(packet.Data(), kTagLiteralData, bodySize);
    p[0] = 'b';
    if (size > 0) std::memcpy(p + kFields, content, size);
    return packet;
}

}  // namespace kri
