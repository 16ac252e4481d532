/*
 * Decides whether a request was sent from one of the host's own pages, judged by its Origin or
 * Referer. OwnHostNames gives the names the host answers to, and ComesFromOwnPages looks up the
 * URL's host among them and compares its port. Both sides must use one spelling for this to work:
 * lower case, IPv6 in brackets, the port kept apart. IsSafeMethod stands alone and looks only at
 * the method's name.
 */
#include "request_origin.h"

#include <algorithm>
#include <charconv>

#include "tag_names.h"

namespace devhost {

namespace {

constexpr int kHttpPort = 80;

// Changes ASCII letters only, whatever the locale, so other bytes in a name stay as they are.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return lower;
}

// Expects the form UrlHostName gives: a bare "::1" would not match.
bool IsLoopback(std::string_view address) {
    return address == "[::1]" || address.rfind("127.", 0) == 0;
}

bool IsWildcard(std::string_view address) {
    return address.empty() || address == "0.0.0.0" || address == "::";
}

// "[v6]" for a bare IPv6 address, as it appears in a URL; other names as they are.
std::string UrlHostName(std::string_view address) {
    std::string name;
    // front() may be read here because a colon was found, so address is not empty.
    bool bare = address.find(':') != std::string_view::npos && address.front() != '[';
    if (bare) name += '[';
    name += address;
    if (bare) name += ']';
    return name;
}

// Filled by SplitAuthority, which may already have written the name when it returns false; use the
// contents only after true.
struct Authority {
    std::string name;  // lower case; "[v6]" for IPv6
    int port = kHttpPort;
};

// Splits "name", "name:port", "[v6]" or "[v6]:port"; false when malformed.
bool SplitAuthority(std::string_view text, Authority& authority) {
    std::string_view name = text;
    std::string_view port;
    // Brackets come first because the colons inside them don't start a port.
    if (!text.empty() && text.front() == '[') {
        std::size_t close = text.find(']');
        if (close == std::string_view::npos) return false;
        name = text.substr(0, close + 1);
        std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            port = rest.substr(1);
        }
    } else if (std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        name = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (port.empty()) return false;
    }
    if (name.empty()) return false;
    authority.name = Lower(name);
    // The port is left untouched here, so a newly made Authority keeps 80, the default of http.
    if (port.empty()) return true;
    // The end check refuses "80x", and the range refuses "0" and "70000", which parse as numbers.
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), authority.port);
    return error == std::errc() && end == port.data() + port.size() && authority.port > 0 &&
           authority.port <= 65535;
}

// The authority of an http URL ("http://name:port/anything"); false for another scheme, a
// malformed URL or one that carries credentials ("http://user@name/").
bool HttpAuthority(std::string_view url, Authority& authority) {
    constexpr std::string_view kScheme = "http://";
    if (url.size() < kScheme.size() || !EqualsIgnoringCase(url.substr(0, kScheme.size()), kScheme))
        return false;
    std::string_view rest = url.substr(kScheme.size());
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.find('@') != std::string_view::npos) return false;
    return SplitAuthority(host, authority);
}

bool IsOwn(std::string_view url, const std::vector<std::string>& ownNames, int port) {
    Authority authority;
    if (!HttpAuthority(url, authority) || authority.port != port) return false;
    return std::find(ownNames.begin(), ownNames.end(), authority.name) != ownNames.end();
}

}  // namespace

bool IsSafeMethod(std::string_view method) {
    // Compares exact upper-case names, so "get" gives false, like any unlisted method.
    return method == "GET" || method == "HEAD" || method == "OPTIONS" || method == "TRACE";
}

std::vector<std::string> OwnHostNames(std::string_view bind, std::string_view hostHeader) {
    std::vector<std::string> names;
    // A wildcard address doesn't tell which name the client used, so the name in the Host header
    // is taken, without its port. If the header is malformed the list is empty, and no URL can
    // match it.
    if (IsWildcard(bind)) {
        Authority requested;
        if (SplitAuthority(hostHeader, requested)) names.push_back(requested.name);
        return names;
    }
    std::string name = Lower(UrlHostName(bind));
    if (name == "localhost") return {"localhost", "127.0.0.1", "[::1]"};
    names.push_back(name);
    if (IsLoopback(name)) names.emplace_back("localhost");
    return names;
}

bool ComesFromOwnPages(std::string_view origin, std::string_view referer,
                       const std::vector<std::string>& ownNames, int port) {
    // Origin decides alone when present, with no second try through Referer. The value "null",
    // which browsers send for an opaque origin, is no http URL and gives false.
    if (!origin.empty()) return IsOwn(origin, ownNames, port);
    if (!referer.empty()) return IsOwn(referer, ownNames, port);
    // With neither header there is nothing to compare, and the answer is true.
    return true;
}

}  // namespace devhost
