#include "crypto/pgp_message.h"

#include <cstring>

#include "crypto/armor.h"
#include "crypto/byte_order.h"
#include "crypto/cast5_cipher.h"
#include "crypto/secure_wipe.h"
#include "crypto/string_to_key.h"
#include "platform/system_random.h"

namespace kri {
namespace {

// Old-format header bytes (RFC 2440 section 4.2): bit 7 set, tag in bits 5..2, length
// type in bits 1..0 (0 one byte, 1 two bytes, 2 four bytes, 3 indeterminate).
constexpr std::uint8_t OldHeader(std::uint8_t tag, std::uint8_t lengthType) {
    return static_cast<std::uint8_t>(0x80 | (tag << 2) | lengthType);
}

// The marker and session-key packets, which never change but for the salt at offset 11.
constexpr std::uint8_t kMessageStart[] = {
    OldHeader(kTagMarker, 0), 3, 'P', 'G', 'P',         // marker packet
    0xC0 | kTagSessionKey, 12,                           // new-format header, length 12
    4,                                                   // packet version
    kCipherCast5,                                        // symmetric algorithm
    kS2kSalted,                                          // string-to-key specifier
    kHashSha1,                                           // hash algorithm
};
constexpr std::uint32_t kSaltOffset = sizeof kMessageStart;
constexpr std::uint32_t kDataHeaderOffset = kSaltOffset + kSaltSize;

// The tag as the reader knows it: 0 to 14 and 60 to 63, anything else 0.
std::uint8_t KnownTag(std::uint32_t tag) {
    return static_cast<std::uint8_t>((tag <= 14 || (tag >= 60 && tag <= 63)) ? tag : kTagReserved);
}


// Lays out marker, session-key packet and data packet around the ciphertext.
KRIBuffer MessagePackets(const KRIBuffer& salt, const KRIBuffer& ciphertext) {
    const std::uint32_t length = ciphertext.Size();
    const bool twoByteLength = length <= 0xFFFF;
    const std::uint32_t headerSize = twoByteLength ? 3 : 5;
    if (length > UINT32_MAX - kDataHeaderOffset - headerSize) throw KRIObject::MemoryAllocationFailure();
    KRIBuffer message(kDataHeaderOffset + headerSize + length);
    std::uint8_t* m = message.Data();
    std::memcpy(m, kMessageStart, sizeof kMessageStart);
    std::memcpy(m + kSaltOffset, salt.Data(), kSaltSize);
    std::uint8_t* header = m + kDataHeaderOffset;
    if (twoByteLength) {
        header[0] = OldHeader(kTagEncryptedData, 1);
        header[1] = static_cast<std::uint8_t>(length >> 8);
        header[2] = static_cast<std::uint8_t>(length);
    } else {
        header[0] = OldHeader(kTagEncryptedData, 2);
        StoreBigEndian32(header + 1, length);
    }
    if (length > 0) std::memcpy(header + headerSize, ciphertext.Data(), length);
    return message;
}

// What the reader has seen of the packets so far.
struct ReaderState {
    bool sawSessionKey = false;
    std::uint8_t algorithm = 0;
    bool haveKey = false;
    KRIBuffer key;
    bool sawData = false;
    std::uint32_t dataStart = 0;
    std::uint32_t dataLength = 0;
};

// Reads the session-key packet body at position. False stops the reader with an empty
// result: fields cut off, or a specifier other than salted.
bool TakeSessionKey(const KRIBuffer& data, std::uint32_t position, std::uint32_t bodyEnd,
                    const KRIString& passPhrase, ReaderState& state) {
    SessionKeyFields fields;
    if (!ReadSessionKeyPacket(data, position, bodyEnd, fields)) return false;
    if (fields.specifier != kS2kSalted) return false;
    state.sawSessionKey = true;
    state.algorithm = fields.algorithm;
    SecureWipe(state.key.Data(), state.key.Size());
    state.key.Resize(0);
    StringToKey(passPhrase, fields.specifier, fields.hash, fields.salt, state.key);
    state.haveKey = state.key.Size() > 0;
    return true;
}

// Walks the packets. False when the message must give an empty result whatever follows.
bool ReadPackets(const KRIBuffer& data, const KRIString& passPhrase, ReaderState& state) {
    std::uint32_t position = 0;
    while (position < data.Size()) {
        std::uint8_t tag;
        std::uint32_t length;
        if (ReadPacketHeader(data, position, tag, length) == 0) break;
        if (length > data.Size() - position) return false;
        if (tag == kTagSessionKey) {
            if (!TakeSessionKey(data, position, position + length, passPhrase, state)) return false;
        } else if (tag == kTagEncryptedData) {
            state.sawData = true;
            state.dataStart = position;
            state.dataLength = length;
        }
        position += length;
    }
    return true;
}

}  // namespace

KRIString PgpEncrypt(const KRIBuffer& plaintext, const KRIString& passPhrase,
                     const KRIString& version, bool pad) {
    KRIBuffer salt(kSaltSize);
    if (!platform::FillRandom(salt.Data(), salt.Size())) return KRIString();
    KRIBuffer key;
    const ScopedWipe wipeKey(key);
    StringToKey(passPhrase, kS2kSalted, kHashSha1, salt, key);
    KRIBuffer ciphertext = plaintext;
    if (!EncryptBuffer(ciphertext, key.Data(), key.Size(), pad)) return KRIString();
    return ArmorWrite(MessagePackets(salt, ciphertext), kArmorMessage, version);
}

void PgpDecrypt(const KRIString& armored, const KRIString& passPhrase, KRIBuffer& result) {
    result.Resize(0);
    KRIBuffer data;
    ArmorRead(armored, data);
    ReaderState state;
    const ScopedWipe wipeKey(state.key);
    if (!ReadPackets(data, passPhrase, state)) return;
    if (!state.sawSessionKey || state.algorithm != kCipherCast5 || !state.haveKey || !state.sawData) return;
    KRIBuffer body(state.dataLength);
    if (state.dataLength > 0) std::memcpy(body.Data(), data.Data() + state.dataStart, state.dataLength);
    if (DecryptBuffer(body, state.key.Data(), state.key.Size())) result = body;
}

std::uint32_t ReadPacketHeader(const KRIBuffer& data, std::uint32_t& position, std::uint8_t& tag,
                               std::uint32_t& length) {
    const std::uint32_t size = data.Size();
    if (position >= size) return 0;
    const std::uint8_t* p = data.Data() + position;
    const std::uint32_t available = size - position;
    const std::uint8_t h = p[0];
    std::uint32_t headerSize, bodyLength;
    if ((h & 0xC0) == 0xC0) {
        // New format (section 4.2.2): one, two or five length bytes.
        if (available < 2) return 0;
        const std::uint8_t b1 = p[1];
        if (b1 < 192) {
            headerSize = 2;
            bodyLength = b1;
        } else if (b1 <= 223) {
            if (available < 3) return 0;
            headerSize = 3;
            bodyLength = ((b1 - 192u) << 8) + p[2] + 192u;
        } else if (b1 == 255) {
            if (available < 6) return 0;
            headerSize = 6;
            bodyLength = LoadBigEndian32(p + 2);
        } else {
            return 0;  // partial body length
        }
        tag = KnownTag(h & 0x3F);
    } else if (h & 0x80) {
        // Old format (section 4.2.1): the low two bits give the size of the length field.
        const std::uint32_t lengthBytes[4] = {1, 2, 4, 0};
        const std::uint32_t n = lengthBytes[h & 3];
        if (available < 1 + n) return 0;
        headerSize = 1 + n;
        bodyLength = 0;
        for (std::uint32_t i = 0; i < n; ++i) bodyLength = (bodyLength << 8) | p[1 + i];
        tag = KnownTag((h >> 2) & 0x0F);
    } else {
        return 0;
    }
    length = bodyLength;
    position += headerSize;
    return headerSize;
}

bool ReadSessionKeyPacket(const KRIBuffer& data, std::uint32_t& position, std::uint32_t bodyEnd,
                          SessionKeyFields& fields) {
    const std::uint32_t end = bodyEnd < data.Size() ? bodyEnd : data.Size();
    if (position > end || end - position < 3) return false;
    const std::uint8_t* p = data.Data() + position;
    SessionKeyFields read;
    read.version = p[0];
    read.algorithm = p[1] <= 9 ? p[1] : 0;
    read.specifier = (p[2] == kS2kSalted || p[2] == kS2kIteratedSalted) ? p[2] : kS2kSimple;
    std::uint32_t used = 3;
    if (p[2] <= 3 && p[2] != 2) {
        // Specifiers 0, 1 and 3: a hash byte, then for 1 and 3 the salt (section 3.6.1).
        const bool salted = read.specifier != kS2kSimple;
        const std::uint32_t needed = salted ? 1 + kSaltSize : 1;
        if (end - position - used < needed) return false;
        read.hash = (p[used] >= 1 && p[used] <= 7) ? p[used] : kHashSha1;
        ++used;
        if (salted) {
            read.salt.Resize(kSaltSize);
            std::memcpy(read.salt.Data(), p + used, kSaltSize);
            used += kSaltSize;
        }
    }
    fields = read;
    position += used;
    return true;
}

}  // namespace kri
