#include "mail/attachment_part.h"

#include "crypto/base64.h"
#include "foundation/text_utilities.h"
#include "mail/address_list.h"
#include "mail/header_encoding.h"
#include "mail/message_text.h"

namespace kri {
namespace {

constexpr std::uint32_t kSectionLength = 56;  // characters of an extended value a line
constexpr char kHex[] = "0123456789ABCDEF";

bool IsAttributeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

// The value of an extended parameter: the charset, no language, the bytes escaped.
KRIString ExtendedValue(const KRIString& value) {
    KRIString escaped("UTF-8''");
    for (std::uint32_t i = 0; i < value.Length(); ++i) {
        const char c = value.CharAt(i);
        if (IsAttributeChar(c)) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += kHex[static_cast<unsigned char>(c) >> 4];
            escaped += kHex[c & 15];
        }
    }
    return escaped;
}

// Where a section that begins at start ends: kSectionLength characters on, moved back
// so that no "%XX" is cut.
std::uint32_t SectionEnd(const KRIString& extended, std::uint32_t start) {
    const std::uint32_t end = start + kSectionLength;
    if (end >= extended.Length()) return extended.Length();
    if (extended.CharAt(end - 1) == '%') return end - 1;
    if (extended.CharAt(end - 2) == '%') return end - 2;
    return end;
}

// lead (a header line without its end) with "; attribute=" and the value. An ASCII
// value is quoted, on a folded line of its own when the line would be too long; one
// that is not ASCII, or too long for any line, goes in extended sections on folded
// lines of their own.
KRIString WithParameter(const char* lead, const char* attribute, const KRIString& value) {
    const KRIString quoted = KRIString(attribute) + "=\"" + value + "\"";
    KRIString line = KRIString(lead) + "; " + quoted;
    if (IsAscii(value) && line.Length() <= kFoldWidth) return line + "\r\n";
    if (IsAscii(value) && quoted.Length() < kMaxLineBytes)
        return KRIString(lead) + ";\r\n " + quoted + "\r\n";
    const KRIString extended = ExtendedValue(value);
    const bool sections = extended.Length() > kSectionLength;
    line = KRIString(lead) + ";";
    std::uint32_t number = 0;
    for (std::uint32_t start = 0; start < extended.Length(); ++number) {
        const std::uint32_t end = SectionEnd(extended, start);
        line += KRIString("\r\n ") + attribute;
        if (sections) line += KRIString("*") + RadixFormat(number, 10, 1);
        line += "*=" + extended.Substring(start, end - start);
        if (end < extended.Length()) line += ";";
        start = end;
    }
    return line + "\r\n";
}

KRIString QuotableName(const KRIString& name) {
    KRIString safe = name;
    for (std::uint32_t i = 0; i < safe.Length(); ++i) {
        const char c = safe.CharAt(i);
        if (c == '\r' || c == '\n' || c == '\0' || c == '"' || c == '\\') safe.SetCharAt(i, '_');
    }
    return safe;
}

}  // namespace

KRIString AttachmentPart(KRIByteSource& source, const KRIString& name, std::int32_t length) {
    const KRIString quoted = QuotableName(name);
    KRIString part("\r\n");
    part += KRIString("--") + kBoundary + "\r\n";
    part += WithParameter("Content-Type: application/octet-stream", "name", quoted);
    part += "Content-Transfer-Encoding: base64\r\n";
    part += WithParameter("Content-Disposition: attachment", "filename", quoted);
    part += "\r\n";
    part += length >= 0 ? Base64EncodeSource(source, std::uint32_t(length))
                        : Base64EncodeSource(source);
    return part;
}

}  // namespace kri
