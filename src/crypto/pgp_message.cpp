/*
 * Writes and reads pass-phrase messages as OpenPGP packets in ASCII armor. Both writers derive a
 * key from the pass phrase and a fresh random salt, encrypt, lay the packets out in one buffer
 * sized beforehand, and armor it. PgpRead goes the other way: it takes the armor off, WalkPackets
 * collects the last session key and the last data packet, and the data packet's tag chooses
 * ReadUnprotected or ReadProtected. The salt and derivation settings travel in the session-key
 * packet, so the key must be derived from exactly the values written there.
 */
#include "crypto/pgp_message.h"

#include <cstring>

#include "crypto/armor.h"
#include "crypto/byte_order.h"
#include "crypto/cast5.h"
#include "crypto/pgp_content.h"
#include "crypto/pgp_protected.h"
#include "crypto/secure_wipe.h"
#include "crypto/string_to_key.h"
#include "platform/system_random.h"

namespace kri {
namespace {

// Old-format header bytes (RFC 2440 section 4.2): bit 7 set, tag in bits 5..2, length
// type in bits 1..0 (0 one byte, 1 two bytes, 2 four bytes, 3 indeterminate).
constexpr std::uint8_t OldHeader(std::uint8_t tag, std::uint8_t lengthType) {
    // Tag 9 with length type 1 gives 0x80 | 0x24 | 1 = 0xA5. The tag has four bits here, so a tag
    // above 15 would spill into bit 6 and needs a new-format header.
    return static_cast<std::uint8_t>(0x80 | (tag << 2) | lengthType);
}

// --- The seed's message ---

// The marker and session-key packets, which never change but for the salt at offset 11.
constexpr std::uint8_t kMessageStart[] = {
    OldHeader(kTagMarker, 0), 3, 'P', 'G', 'P',         // marker packet
    0xC0 | kTagSessionKey, 12,                           // new-format header, length 12
    4,                                                   // packet version
    kCipherCast5,                                        // symmetric algorithm
    kS2kSalted,                                          // string-to-key specifier
    kHashSha1,                                           // hash algorithm
};
// The array's 11 bytes end just where the salt starts, so adding a byte to it moves the salt and
// the data header along: 11 + 8 = 19.
constexpr std::uint32_t kSaltOffset = sizeof kMessageStart;
constexpr std::uint32_t kDataHeaderOffset = kSaltOffset + kSaltSize;

// Lays out marker, session-key packet and data packet around the ciphertext.
KRIBuffer MessagePackets(const KRIBuffer& salt, const KRIBuffer& ciphertext) {
    const std::uint32_t length = ciphertext.Size();
    const bool twoByteLength = length <= 0xFFFF;
    const std::uint32_t headerSize = twoByteLength ? 3 : 5;
    // Subtracting from the maximum keeps the check itself from wrapping; a wrapped sum would
    // allocate a short buffer that the copies below overrun.
    if (length > UINT32_MAX - kDataHeaderOffset - headerSize)
        throw KRIObject::MemoryAllocationFailure();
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
    // memcpy must not be given a null pointer even for zero bytes, so an empty ciphertext skips
    // the copy.
    if (length > 0) std::memcpy(header + headerSize, ciphertext.Data(), length);
    return message;
}

// --- The protected message ---

constexpr std::uint8_t kProtectedCipher = kCipherAes256;
// Version, cipher, specifier type and hash take 4 bytes, the salt 8 and the coded count 1.
constexpr std::uint32_t kSessionKeyBodySize = 13;

KRIBuffer ProtectedPackets(const S2kSpecifier& specifier, const KRIBuffer& sealed) {
    const std::uint32_t sessionKeySize = 2 + kSessionKeyBodySize;
    // A new-format header takes at most 6 bytes, the tag and five of length, so this bound holds
    // before NewHeaderSize is known.
    if (sealed.Size() > UINT32_MAX - sessionKeySize - 6) throw KRIObject::MemoryAllocationFailure();
    KRIBuffer message(sessionKeySize + NewHeaderSize(sealed.Size()) + sealed.Size());
    std::uint8_t* p = WriteNewHeader(message.Data(), kTagSessionKey, kSessionKeyBodySize);
    *p++ = 4;  // packet version
    *p++ = kProtectedCipher;
    *p++ = specifier.type;
    *p++ = specifier.hash;
    std::memcpy(p, specifier.salt, kSaltSize);
    p += kSaltSize;
    *p++ = specifier.count;
    // The pointer returned is just past the header, where the sealed bytes belong; NewHeaderSize
    // above must agree with what is written here.
    p = WriteNewHeader(p, kTagProtectedData, sealed.Size());
    std::memcpy(p, sealed.Data(), sealed.Size());
    return message;
}

// --- Reading ---

// What the reader has seen of the packets: the last session key and the last data
// packet, as the seed's reader took them.
struct Packets {
    bool sawSessionKey = false;
    SessionKeyFields sessionKey;
    // Stays 0 until a data packet is met, which is how PgpRead tells a message without data from
    // one with an empty data packet.
    std::uint8_t dataTag = 0;  // 0, kTagEncryptedData or kTagProtectedData
    KRIBuffer data;
};

// Walks the packets. kOk, or the failure the message ends with: the seed's silent one,
// or damage to a protected data packet.
PgpReadStatus WalkPackets(const KRIBuffer& message, Packets& packets) {
    std::size_t position = 0;
    while (position < message.Size()) {
        PacketHeader header;
        // Bytes that form no header end the walk without failing it: what was collected before
        // them still counts, and a message that starts with them yields nothing.
        if (!ReadHeader(message.Data(), message.Size(), position, header)) break;
        const std::uint8_t tag = header.tag;
        if (header.form == BodyForm::kIndeterminate && tag != kTagProtectedData) {
            // The seed's reader takes an indeterminate length as 0 and reads on after it.
            position += header.size;
            // An indeterminate data packet still replaces an earlier one, with empty data, and the
            // bytes after its header are then read as further packets.
            if (tag == kTagEncryptedData) {
                packets.dataTag = tag;
                packets.data.Resize(0);
            }
            continue;
        }
        KRIBuffer body;
        // ReadBody moves position past the packet, which is what lets the loop advance; packets
        // with other tags are skipped simply by not looking at their body.
        if (!ReadBody(message.Data(), message.Size(), position, header, body)) {
            return tag == kTagProtectedData ? PgpReadStatus::kDamaged : PgpReadStatus::kNothing;
        }
        if (tag == kTagSessionKey) {
            std::uint32_t at = 0;
            SessionKeyFields fields;
            // A session-key packet that cannot be parsed ends the whole message, even when a good
            // one came before it.
            if (!ReadSessionKeyPacket(body, at, body.Size(), fields))
                return PgpReadStatus::kNothing;
            packets.sawSessionKey = true;
            packets.sessionKey = fields;
        } else if (tag == kTagEncryptedData || tag == kTagProtectedData) {
            packets.dataTag = tag;
            packets.data = body;
        }
    }
    return PgpReadStatus::kOk;
}

// The seed's tag-9 message: CAST5 in the resynchronising CFB, the raw bytes decrypted.
PgpReadStatus ReadUnprotected(const Packets& packets, const KRIString& passPhrase,
                              KRIBuffer& result) {
    std::uint8_t cipher = 0;
    std::uint8_t key[kLargestCipherKey] = {};
    const SessionKeyStatus status = MessageKey(packets.sessionKey, passPhrase, cipher, key);
    // DecryptBuffer works in place, while the collected packets are const here.
    KRIBuffer body = packets.data;
    // The tests run left to right, so nothing is decrypted when the key could not be made or
    // belongs to another cipher.
    const bool decrypted = status == SessionKeyStatus::kOk && cipher == kCipherCast5 &&
                           DecryptBuffer(body, key, kCast5KeySize);
    // The key is wiped before the outcome is looked at, so success and failure both pass through
    // here.
    SecureWipe(key, sizeof key);
    if (!decrypted) return PgpReadStatus::kNothing;
    result = body;
    return PgpReadStatus::kOk;
}

PgpReadOutcome ReadProtected(const Packets& packets, const KRIString& passPhrase,
                             const PgpReadOptions& options, KRIBuffer& result) {
    if (!packets.sawSessionKey) return {PgpReadStatus::kNotForPassPhrase, 0};
    const SessionKeyFields& fields = packets.sessionKey;
    std::uint8_t cipher = 0;
    std::uint8_t key[kLargestCipherKey] = {};
    switch (MessageKey(fields, passPhrase, cipher, key)) {
        case SessionKeyStatus::kOk: break;
        case SessionKeyStatus::kUnsupportedSpecifier:
            // MessageKey has one status for an unknown specifier type and an unknown hash. If the
            // type is one of the three known ones, the hash must be the cause: type 3 with hash 1
            // reports the hash, type 101 reports the type.
            if (fields.specifier == kS2kSimple || fields.specifier == kS2kSalted ||
                fields.specifier == kS2kIteratedSalted) {
                return {PgpReadStatus::kUnsupportedHash, fields.hash};
            }
            return {PgpReadStatus::kUnsupportedKeyForm, fields.specifier};
        case SessionKeyStatus::kUnsupportedCipher:
            return {PgpReadStatus::kUnsupportedCipher, fields.algorithm};
        case SessionKeyStatus::kWrongPassPhrase: return {PgpReadStatus::kWrongPassPhrase, 0};
    }
    KRIBuffer inner;
    const ProtectedStatus opened = OpenProtectedData(packets.data, cipher, key, inner);
    SecureWipe(key, sizeof key);
    switch (opened) {
        case ProtectedStatus::kOk: break;
        case ProtectedStatus::kDamaged: return {PgpReadStatus::kDamaged, 0};
        case ProtectedStatus::kUnsupportedVersion:
            // The version is the first byte of the data packet's body.
            return {PgpReadStatus::kUnsupportedVersion, packets.data.ByteAt(0)};
        // The key comes from the pass phrase, so a key that does not fit the data is reported as a
        // wrong pass phrase.
        case ProtectedStatus::kWrongKey: return {PgpReadStatus::kWrongPassPhrase, 0};
        case ProtectedStatus::kIntegrityFailed: return {PgpReadStatus::kIntegrityFailed, 0};
    }
    std::uint8_t algorithm = 0;
    switch (ReadContent(inner.Data(), inner.Size(), options.outputLimit, result, algorithm)) {
        case ContentStatus::kOk: return {PgpReadStatus::kOk, 0};
        case ContentStatus::kDamaged: return {PgpReadStatus::kDamaged, 0};
        case ContentStatus::kUnsupportedCompression:
            return {PgpReadStatus::kUnsupportedCompression, algorithm};
        case ContentStatus::kTooLarge: return {PgpReadStatus::kTooLarge, 0};
    }
    // Reached only if ReadContent returns a value outside the cases above; the switch alone does
    // not give the compiler a return on every path.
    return {PgpReadStatus::kDamaged, 0};
}

}  // namespace

KRIString PgpEncrypt(const KRIBuffer& plaintext, const KRIString& passPhrase,
                     const KRIString& version, bool pad) {
    KRIBuffer salt(kSaltSize);
    if (!platform::FillRandom(salt.Data(), salt.Size())) return KRIString();
    KRIBuffer key;
    // Declared after key and therefore destroyed before it, so the wipe still finds the buffer
    // alive on every return below.
    const ScopedWipe wipeKey(key);
    StringToKey(passPhrase, kS2kSalted, kHashSha1, salt, key);
    KRIBuffer ciphertext = plaintext;
    if (!EncryptBuffer(ciphertext, key.Data(), key.Size(), pad)) return KRIString();
    return ArmorWrite(MessagePackets(salt, ciphertext), kArmorMessage, version);
}

KRIString PgpEncryptProtected(const KRIBuffer& plaintext, const KRIString& passPhrase) {
    return PgpEncryptPackets(LiteralPacket(plaintext.Data(), plaintext.Size()), passPhrase);
}

KRIString PgpEncryptPackets(const KRIBuffer& packets, const KRIString& passPhrase) {
    // This one specifier feeds both DeriveKey and the session-key packet, so the reader derives
    // the same key from what it finds in the message.
    S2kSpecifier specifier;
    specifier.type = kS2kIteratedSalted;
    specifier.hash = kHashSha256;
    specifier.count = kProtectedCount;
    if (!platform::FillRandom(specifier.salt, kSaltSize)) return KRIString();
    std::uint8_t key[kLargestCipherKey];
    DeriveKey(specifier, passPhrase, key, PgpCipher::KeySize(kProtectedCipher));
    KRIBuffer sealed;
    const bool made = SealProtectedData(packets, kProtectedCipher, key, sealed);
    SecureWipe(key, sizeof key);
    if (!made) return KRIString();
    return ArmorWrite(ProtectedPackets(specifier, sealed), kArmorMessage, KRIString());
}

PgpReadOutcome PgpRead(const KRIString& armored, const KRIString& passPhrase,
                       const PgpReadOptions& options, KRIBuffer& result) {
    result.Resize(0);
    KRIBuffer message;
    ArmorRead(armored, message);
    Packets packets;
    const PgpReadStatus walked = WalkPackets(message, packets);
    // Result was emptied on entry, so this return needs no cleanup.
    if (walked != PgpReadStatus::kOk) return {walked, 0};
    // The default status, kNothing, stands when no branch below applies: no data packet, or a
    // tag-9 packet without a session key.
    PgpReadOutcome outcome;
    if (packets.dataTag == kTagProtectedData) {
        outcome = ReadProtected(packets, passPhrase, options, result);
    } else if (packets.dataTag == kTagEncryptedData && options.requireIntegrity) {
        outcome = {PgpReadStatus::kNotProtected, 0};
    } else if (packets.dataTag == kTagEncryptedData && packets.sawSessionKey) {
        outcome = {ReadUnprotected(packets, passPhrase, result), 0};
    }
    // A reader that stops partway may have put bytes into result, and callers must not see output
    // from a failed message.
    if (outcome.status != PgpReadStatus::kOk) result.Resize(0);
    return outcome;
}

void PgpDecrypt(const KRIString& armored, const KRIString& passPhrase, KRIBuffer& result) {
    PgpRead(armored, passPhrase, PgpReadOptions(), result);
}

}  // namespace kri
