#include "crypto/armor.h"

#include <cstdint>

#include "crypto/base64.h"
#include "crypto/crc24.h"

namespace kri {
namespace {

constexpr char kWhiteSpace[] = " \t\r\n";
constexpr char kLineEnd[] = "\r\n";

// The armor header and tail lines of RFC 2440 section 6.2, without their line end.
struct ArmorLines {
    const char* begin;
    const char* end;
};

ArmorLines LinesOf(std::uint8_t type) {
    switch (type) {
        case kArmorPublicKey:
            return {"-----BEGIN PGP PUBLIC KEY BLOCK-----", "-----END PGP PUBLIC KEY BLOCK-----"};
        case kArmorPrivateKey:
            return {"-----BEGIN PGP PRIVATE KEY BLOCK-----", "-----END PGP PRIVATE KEY BLOCK-----"};
        case kArmorSignature:
            return {"-----BEGIN PGP SIGNATURE-----", "-----END PGP SIGNATURE-----"};
        default:
            return {"-----BEGIN PGP MESSAGE-----", "-----END PGP MESSAGE-----"};
    }
}

// The four characters of the checksum line after its "=": the 3 CRC bytes, most
// significant first, in Base64.
KRIString ChecksumText(const KRIBuffer& data) {
    const std::uint32_t crc = Crc24(data);
    KRIBuffer bytes(3);
    bytes.Data()[0] = static_cast<std::uint8_t>(crc >> 16);
    bytes.Data()[1] = static_cast<std::uint8_t>(crc >> 8);
    bytes.Data()[2] = static_cast<std::uint8_t>(crc);
    return Base64Encode(bytes);
}

// The text with every line ended by carriage return and line feed and without trailing
// blanks: armor written with line feeds alone (as GnuPG does on POSIX) or with blanks
// left at line ends reads like the canonical form. A carriage return alone ends no line.
KRIString CanonicalLines(const KRIString& text) {
    KRIString lines;
    lines.Reserve(text.Length() + text.Length() / 32 + 2);
    const char* p = text.CStr();
    const std::uint32_t n = text.Length();
    for (std::uint32_t start = 0; start < n;) {
        std::uint32_t end = start;
        while (end < n && p[end] != '\n') ++end;
        std::uint32_t kept = end;
        while (kept > start && (p[kept - 1] == ' ' || p[kept - 1] == '\t' || p[kept - 1] == '\r'))
            --kept;
        lines.Append(p + start, kept - start);
        if (end < n) lines.Append(kLineEnd);
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::uint32_t Crc24(const KRIBuffer& data) { return Crc24Bytes(data.Data(), data.Size()); }

KRIString ArmorWrite(const KRIBuffer& data, std::uint8_t type, const KRIString& version) {
    const ArmorLines lines = LinesOf(type);
    const KRIString body = Base64Encode(data);
    KRIString text;
    text.Reserve(body.Length() + 128 + version.Length());
    text.Append(lines.begin).Append(kLineEnd);
    if (!version.IsEmpty()) text.Append("Version: ").Append(version).Append(kLineEnd);
    text.Append(kLineEnd);
    if (!body.IsEmpty()) text.Append(body).Append(kLineEnd);
    text.Append("=").Append(ChecksumText(data)).Append(kLineEnd);
    text.Append(lines.end).Append(kLineEnd);
    return text;
}

void ArmorRead(const KRIString& text, KRIBuffer& result) {
    KRIString armor = CanonicalLines(text);
    armor.TrimLeadingSet(kWhiteSpace);
    armor.TrimTrailingSet(kWhiteSpace);

    std::uint32_t begin, beginLineEnd, end, emptyLine;
    if (!armor.Find("-----BEGIN PGP", 0, UINT32_MAX, kCaseless, begin)) return;
    if (!armor.Find(kLineEnd, begin, UINT32_MAX, 0, beginLineEnd)) return;
    if (!armor.Find("-----END PGP", beginLineEnd, UINT32_MAX, 0, end)) return;
    // The checksum line, "=" and four characters and a line end, stands right before the
    // END line.
    if (end < 7) return;
    const std::uint32_t checksum = end - 7;
    if (armor.CharAt(checksum) != '=') return;
    // The body runs from the first empty line after the BEGIN line to the checksum line;
    // header lines in between are skipped unread.
    if (!armor.Find("\r\n\r\n", beginLineEnd, UINT32_MAX, 0, emptyLine)) return;
    const std::uint32_t bodyStart = emptyLine + 4;
    if (bodyStart > checksum) return;

    KRIStringSource body(armor.Substring(bodyStart, checksum - bodyStart));
    const KRIBuffer data = Base64Decode(body);
    if (ChecksumText(data) == armor.Substring(checksum + 1, 4)) result = data;
}

}  // namespace kri
