// libFuzzer target for the header lines and the text body of an outgoing message, made
// from a page's values (a subject or an address list a visitor typed, a body). Beyond
// crashes, it checks:
//   - a header line ends in CR LF, every other CR LF is a fold (a blank follows it), and
//     no CR or LF stands alone: nothing the value holds starts a header of its own;
//   - an unstructured line is all ASCII and no line of it is longer than 998 bytes; a
//     fold removed gives the value back when it was ASCII and the line no longer;
//   - an address list line is ASCII wherever the list's addresses are;
//   - quoted-printable text is ASCII in lines of at most 76 characters.
// The input's first byte picks the check, the rest is the value; a value with a CR or a
// LF is one the mail request refuses, and is skipped.
#include <cstddef>
#include <cstdint>

#include "foundation/text_string.h"
#include "mail/address_list.h"
#include "mail/header_encoding.h"
#include "mail/quoted_printable.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

bool HasLineBreak(const KRIString& text) {
    std::uint32_t at = 0;
    return text.Find('\r', 0, UINT32_MAX, 0, at) || text.Find('\n', 0, UINT32_MAX, 0, at);
}

// The text's CR LFs: the last ends it, and with folded set the others fold (a blank
// follows); no CR or LF stands alone; no line is longer than lineLimit. Returns the
// longest line, and the text with its line ends taken out in unfolded.
std::uint32_t CheckLines(const KRIString& line, bool folded, std::uint32_t lineLimit,
                         KRIString* unfolded) {
    const std::uint32_t length = line.Length();
    Require(length >= 2 && line.CharAt(length - 2) == '\r' && line.CharAt(length - 1) == '\n');
    std::uint32_t longest = 0, start = 0;
    for (std::uint32_t i = 0; i + 1 < length; ++i) {
        const char c = line.CharAt(i);
        if (c == '\n') __builtin_trap();
        if (c != '\r') continue;
        Require(line.CharAt(i + 1) == '\n');
        if (folded && i + 2 < length)
            Require(line.CharAt(i + 2) == ' ' || line.CharAt(i + 2) == '\t');
        if (i - start > longest) longest = i - start;
            if (unfolded != nullptr) *unfolded += line.Substring(start, i - start);
        start = i + 2;
        ++i;
    }
    Require(longest <= lineLimit);
    return longest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > (1u << 16)) return 0;
    const KRIString value(reinterpret_cast<const char*>(data) + 1, std::uint32_t(size - 1));
    switch (data[0] % 3) {
        case 0: {
            if (HasLineBreak(value)) return 0;
            const KRIString line = kri::UnstructuredHeader("Subject: ", value);
            Require(kri::IsAscii(line));
            KRIString unfolded;
            const std::uint32_t longest = CheckLines(line, true, kri::kMaxLineBytes, &unfolded);
            if (kri::IsAscii(value) && longest <= kri::kMaxLineBytes) {
                const bool encoded = unfolded.StartsWith("Subject: =?UTF-8?B?");
                Require(encoded || unfolded == KRIString("Subject: ") + value);
            }
            break;
        }
        case 1: {
            if (HasLineBreak(value)) return 0;
            const KRIString line = kri::AddressHeader("To: ", value);
            CheckLines(line, true, UINT32_MAX, nullptr);
            bool asciiAddresses = true;
            // An item's address: from its "<" on, or the whole item when it has none.
            for (const KRIString& item : kri::SplitAddressList(value)) {
                const std::uint32_t open = kri::AngleAddressStart(item);
                asciiAddresses = asciiAddresses &&
                                 kri::IsAscii(open < item.Length() ? item.Substring(open) : item);
            }
            if (asciiAddresses) Require(kri::IsAscii(line));
            break;
        }
        default: {
            const KRIString encoded = kri::QuotedPrintable(value);
            Require(kri::IsAscii(encoded));
            CheckLines(encoded + "\r\n", false, 76, nullptr);
            break;
        }
    }
    return 0;
}
