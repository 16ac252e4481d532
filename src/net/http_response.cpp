/*
 * Picks the status code, the header block and single header values out of a response's text, and
 * decides whether a redirect stays on the same server. Nothing is kept between calls. What cannot
 * be accepted comes back as 0 or as an empty string, and an empty Location gives an empty target,
 * so a caller can chain the functions and test only the last result.
 */
#include "net/http_response.h"

#include "foundation/delimited_list.h"
#include "net/server_address.h"

namespace kri {
namespace {

constexpr char kScheme[] = "http://";
constexpr char kBlanks[] = " \t";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks and control characters would let a redirect end or split the request line.
bool IsPlainAddress(const KRIString& text) {
    for (std::uint32_t i = 0; i < text.Length(); ++i) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and
        // count as control characters.
        const auto c = static_cast<unsigned char>(text.CharAt(i));
        if (c <= ' ' || c == 0x7F) return false;
    }
    return true;
}

// Both sides get the same default port, so "h.test" and "h.test:80" match. An address that does
// not parse matches nothing.
bool IsSameServer(const KRIString& one, const KRIString& other) {
    ServerAddress first;
    ServerAddress second;
    return ParseServerAddress(one, kHttpPort, first) &&
           ParseServerAddress(other, kHttpPort, second) && first.port == second.port &&
           first.host.Compare(second.host, kCaseless) == kEqual;
}

}  // namespace

std::int32_t HttpStatusCode(const KRIString& response) {
    // "HTTP/1.1 200" and the character after it.
    constexpr std::uint32_t kLineStart = 12;
    // Guarantees 13 characters, so every index up to line[12] below can be read. "HTTP/1.0 200"
    // has only 12 and gives 0, as nothing shows yet that the code has ended.
    if (response.Length() < kLineStart + 1 || !response.StartsWith("HTTP/")) return 0;
    const char* line = response.CStr();
    if (!IsDigit(line[5]) || line[6] != '.' || !IsDigit(line[7]) || line[8] != ' ') return 0;
    if (line[9] < '1' || line[9] > '5' || !IsDigit(line[10]) || !IsDigit(line[11])) return 0;
    // Refuses longer numbers: in "HTTP/1.0 2000" the character after "200" is a digit.
    const char after = line[kLineStart];
    if (after != ' ' && after != '\r' && after != '\n') return 0;
    return (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
}

KRIString HttpResponseHeaders(const KRIString& response) {
    std::uint32_t end = 0;
    return response.Find("\r\n\r\n", 0, UINT32_MAX, 0, end) ? response.Substring(0, end) : response;
}

KRIString HttpHeaderValue(const KRIString& headers, const char* name) {
    // With the colon, and matched at the line's start, "Location" finds neither "X-Location:" nor
    // "Location-X:".
    const KRIString prefix = KRIString(name) + ":";
    const KRIDelimitedList lines(headers, "\r\n", 0);
    // Starts at 1 because item 0 is the status line.
    for (std::uint32_t i = 1; i < lines.Count(); ++i) {
        KRIString line = lines.Item(i);
        if (!line.StartsWith(prefix, kCaseless)) continue;
        line.RemoveFirst(prefix.Length());
        line.TrimLeadingSet(kBlanks);
        line.TrimTrailingSet(kBlanks);
        return line;
    }
    return KRIString();
}

KRIString SameServerRedirect(const KRIString& location, const KRIString& host) {
    if (location.IsEmpty() || !IsPlainAddress(location)) return KRIString();
    if (location.StartsWith("/")) {
        // "//other/x" begins with a slash but names another host, so it must be caught before the
        // location is taken for a path.
        if (location.StartsWith("//")) return KRIString();
        return KRIString(kScheme) + host + location;
    }
    if (!location.StartsWith(kScheme, kCaseless)) return KRIString();
    const KRIString rest = location.Substring(sizeof kScheme - 1);
    std::uint32_t slash = 0;
    const KRIString target =
        rest.Find('/', 0, UINT32_MAX, 0, slash) ? rest.Substring(0, slash) : rest;
    return IsSameServer(target, host) ? location : KRIString();
}

}  // namespace kri
