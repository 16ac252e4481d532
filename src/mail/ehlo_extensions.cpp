/*
 * Turns the text of an EHLO reply into flags. The reply is split at line feeds; each line after
 * the first loses its code and separator, and its first word decides what it can set. Flags start
 * false and are only ever set, so line order does not matter and several AUTH lines add up.
 */
#include "mail/ehlo_extensions.h"

#include "foundation/delimited_list.h"

namespace kri {
namespace {

constexpr std::uint32_t kCodeAndSeparator = 4;  // "250-" or "250 "

// The line's words: the keyword first, then its parameters.
KRIDelimitedList Words(KRIString line) {
    // Splitting at LF leaves the CR on the line; untrimmed, "STARTTLS\r" would match no keyword.
    line.TrimTrailingSet(" \t\r");
    line.ReplaceAll("\t", " ");
    return KRIDelimitedList(line, " ");
}

void NoteMechanism(const KRIString& mechanism, EhloExtensions& found) {
    if (mechanism.Compare("PLAIN", kCaseless) == kEqual) found.authPlain = true;
    if (mechanism.Compare("LOGIN", kCaseless) == kEqual) found.authLogin = true;
}

void NoteLine(const KRIString& line, EhloExtensions& found) {
    // A bare "250-" holds no keyword. With its CR it is 5 long and passes, but trims to an empty
    // text that sets no flag.
    if (line.Length() <= kCodeAndSeparator) return;
    const KRIDelimitedList words = Words(line.Substring(kCodeAndSeparator));
    const KRIString keyword = words.Item(0);
    const bool auth = keyword.Compare("AUTH", kCaseless) == kEqual;
    // "AUTH=PLAIN LOGIN": the first mechanism is joined to the keyword.
    const bool oldAuth = keyword.StartsWith("AUTH=", kCaseless);
    if (oldAuth) NoteMechanism(keyword.Substring(5), found);
    if (auth || oldAuth)
        for (std::uint32_t i = 1; i < words.Count(); ++i) NoteMechanism(words.Item(i), found);
    if (keyword.Compare("STARTTLS", kCaseless) == kEqual) found.startTls = true;
    if (keyword.Compare("8BITMIME", kCaseless) == kEqual) found.eightBitMime = true;
    if (keyword.Compare("SMTPUTF8", kCaseless) == kEqual) found.smtpUtf8 = true;
}

}  // namespace

EhloExtensions ParseEhloExtensions(const KRIString& replyText) {
    EhloExtensions found;
    const KRIDelimitedList lines(replyText, "\n");
    for (std::uint32_t i = 1; i < lines.Count(); ++i) NoteLine(lines.Item(i), found);
    return found;
}

}  // namespace kri
