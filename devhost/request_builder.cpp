/*
 * Turns a parsed HTTP request into the arguments, CGI variables and virtual host handed on as
 * RequestData. Two names are kept apart on the way: the host's own name, from ServerAddress,
 * becomes the virtual host and SERVER_NAME, while the client's Host header goes through
 * VirtualHostFrom into HTTP_HOST alone. ServerNameFor works out a host name from the configuration
 * or the listening address. The functions share no state, so they may be called in any order.
 */
#include "request_builder.h"

#include <algorithm>
#include <cctype>

#include "form_fields.h"
#include "tag_names.h"

namespace devhost {

namespace {

// Spelled out as ranges so that the answer doesn't depend on the locale, as std::isalnum would.
bool IsHostNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-';
}

// An empty text is refused, so "name:" with nothing after the colon is malformed.
bool IsDigits(std::string_view text) {
    return !text.empty() && text.size() <= 5 && std::all_of(text.begin(), text.end(), [](char c) {
               return c >= '0' && c <= '9';
           });
}

// "name", "name:port", "[v6]" or "[v6]:port".
bool IsWellFormedHost(std::string_view host) {
    if (host.empty() || host.size() > 255) return false;
    std::string_view name = host;
    std::string_view port;
    // The bracketed form is handled before any search for a port, because the address itself
    // contains colons.
    if (host.front() == '[') {
        std::size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        std::string_view inner = host.substr(1, close - 1);
        if (inner.empty() || !std::all_of(inner.begin(), inner.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
                       c == ':' || c == '.';
            })) {
            return false;
        }
        std::string_view rest = host.substr(close + 1);
        if (rest.empty()) return true;
        // After the bracket only a port may follow: "[::1]:81" leaves ":81" and passes, "[::1]81"
        // is refused.
        return rest.front() == ':' && IsDigits(rest.substr(1));
    }
    // Splits at the first colon, so an IPv6 address without brackets fails: "::1" gives the port
    // ":1", which is not all digits.
    if (std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        name = host.substr(0, colon);
        port = host.substr(colon + 1);
        if (!IsDigits(port)) return false;
    }
    return !name.empty() && std::all_of(name.begin(), name.end(), IsHostNameChar);
}

std::string CgiName(const std::string& header) {
    std::string name = "HTTP_";
    // "Accept-Language" becomes "HTTP_ACCEPT_LANGUAGE". The cast to unsigned char is needed
    // because toupper is undefined for negative values other than EOF.
    for (char c : header)
        name += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// "[v6]:port" gives "[v6]", "name:port" gives "name".
std::string HostWithoutPort(const std::string& host) {
    // REQUIRES: host is not empty, since front() reads its first character. Without a colon, find
    // gives npos and substr returns the whole name.
    std::size_t end = host.front() == '[' ? host.find(']') + 1 : host.find(':');
    return host.substr(0, end);
}

std::string QueryOf(const std::string& target) {
    // Only the first '?' separates: "/a?b=1?c" gives "b=1?c". A target without '?' and one that
    // ends in it both give an empty query.
    std::size_t question = target.find('?');
    return question == std::string::npos ? std::string() : target.substr(question + 1);
}

// host without a trailing ":80".
std::string WithoutDefaultPort(std::string host) {
    // "shop.example:8080" ends in "080" and stays as it is, and so does "[::80]", which ends in
    // the bracket.
    if (host.size() > 3 && host.compare(host.size() - 3, 3, ":80") == 0)
        host.resize(host.size() - 3);
    return host;
}

}  // namespace

std::string ServerNameFor(const std::string& configured, const std::string& bind, int port) {
    if (!configured.empty()) return WithoutDefaultPort(configured);
    std::string address = bind;
    // Tested before the colon check, or "::" would become "[::]", an address that names no single
    // host.
    if (address.empty() || address == "0.0.0.0" || address == "::") {
        address = "127.0.0.1";  // listening everywhere: the loopback reaches it
    } else if (address.find(':') != std::string::npos && address.front() != '[') {
        address = "[" + address + "]";
    }
    // The port is appended in every case and then dropped if it is 80, so "::1" ends as
    // "[::1]:8080" or as plain "[::1]".
    return WithoutDefaultPort(address + ":" + std::to_string(port));
}

std::string VirtualHostFrom(std::string_view hostHeader, const ServerAddress& address) {
    // A request without a Host header arrives here as an empty string, so HTTP_HOST then holds the
    // host's own name.
    if (!IsWellFormedHost(hostHeader)) return address.name;
    return WithoutDefaultPort(std::string(hostHeader));
}

RequestData BuildRequestData(const httplib::Request& request, FormFields post,
                             const ServerAddress& address,
                             const std::filesystem::path& pageFolder) {
    RequestData data;
    // Taken from the raw target because the path has lost its query. The same text feeds the
    // arguments and QUERY_STRING, which therefore agree.
    std::string query = QueryOf(request.target);
    data.pathArguments = ParseUrlEncoded(query);
    data.postArguments = std::move(post);
    data.virtualHost = address.name;
    data.pageFolder = pageFolder;
    // SERVER_NAME is cut from data.virtualHost, so that must be set before this list is built.
    data.cgiVariables = {
        {"SCRIPT_NAME", request.path},
        {"REQUEST_METHOD", request.method},
        {"QUERY_STRING", query},
        {"HTTP_HOST", VirtualHostFrom(request.get_header_value("Host"), address)},
        {"SERVER_NAME", HostWithoutPort(data.virtualHost)},
        {"SERVER_PORT", std::to_string(address.port)},
        {"SERVER_PROTOCOL", request.version},
        {"SERVER_SOFTWARE", "quillet-host"},
        {"REMOTE_ADDR", request.remote_addr},
        {"REMOTE_PORT", std::to_string(request.remote_port)},
        {"CONTENT_TYPE", request.get_header_value("Content-Type")},
    };
    // Host is left out because HTTP_HOST is already in the list with its checked value; copying it
    // would add a second, unchecked entry. A header sent twice gives two entries of the same name.
    for (const auto& [header, value] : request.headers) {
        // Credentials are the host's business; the module never sees them.
        if (EqualsIgnoringCase(header, "Host") || EqualsIgnoringCase(header, "Authorization"))
            continue;
        data.cgiVariables.emplace_back(CgiName(header), value);
    }
    return data;
}

}  // namespace devhost
