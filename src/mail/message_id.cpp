#include "mail/message_id.h"

#include <atomic>
#include <cstdint>

#include "foundation/text_utilities.h"
#include "mail/address_list.h"
#include "platform/clock.h"
#include "platform/system_random.h"

namespace kri {
namespace {

constexpr std::uint32_t kRandomWords = 4;  // 128 bits
constexpr std::uint32_t kMaxDomain = 253;  // RFC 1035's longest name, dots included

bool IsHostNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

bool IsPlainHostName(const KRIString& name) {
    if (name.IsEmpty() || name.Length() > kMaxDomain || name.CharAt(0) == '.' ||
        name.CharAt(name.Length() - 1) == '.')
        return false;
    for (std::uint32_t i = 0; i < name.Length(); ++i)
        if (!IsHostNameByte(name.CharAt(i))) return false;
    return true;
}

// The operating system's random source. Should it fail, the words still differ from
// every other message's of this process (a count and the clock), which is all a
// Message-ID needs.
void FillRandomWords(std::uint32_t (&words)[kRandomWords]) {
    if (platform::FillRandom(words, sizeof words)) return;
    static std::atomic<std::uint32_t> count{0};
    const auto now = std::uint64_t(platform::MonotonicMilliseconds());
    words[0] = count.fetch_add(1);
    words[1] = std::uint32_t(now);
    words[2] = std::uint32_t(now >> 32);
    words[3] = std::uint32_t(reinterpret_cast<std::uintptr_t>(&count));
}

}  // namespace

KRIString MessageIdDomain(const KRIString& sender) {
    const KRIString address = EnvelopeAddress(sender);
    std::uint32_t at = 0;
    if (address.Find('@', address.Length(), UINT32_MAX, kBackward, at)) {
        const KRIString domain = address.Substring(at + 1);
        if (IsPlainHostName(domain)) return domain;
    }
    return "localhost";
}

KRIString NewMessageId(const KRIString& sender) {
    std::uint32_t words[kRandomWords];
    FillRandomWords(words);
    KRIString id("<");
    for (const std::uint32_t word : words) id += RadixFormat(word, 16, 8);
    return id + "@" + MessageIdDomain(sender) + ">";
}

}  // namespace kri
